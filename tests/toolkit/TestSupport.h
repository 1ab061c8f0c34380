// Helpers of the toolkit tests: zip archives built in memory, a recording painter and a
// window over the headless backend.
#pragma once

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Utf.h"
#include "skin/ProgramResources.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "toolkit/controls/Container.h"
#include "toolkit/core/Painter.h"
#include "toolkit/resources/ResourceRegistry.h"
#include "toolkit/window/WindowImplBase.h"

namespace tavrin::ui::test {

using skin::ProgramResources;
using skin::RESOURCE_ID_SKIN;

using Bytes = std::vector<unsigned char>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A zip archive of (name, content) entries, built with libzip in memory.
inline Bytes MakeZip(const std::vector<std::pair<std::string, Bytes>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    Bytes bytes;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        bytes.resize(static_cast<std::size_t>(size));
        zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// A PNG header (signature + IHDR) claiming width x height; enough for size reading.
inline Bytes PngHeader(int width, int height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int v : {width, height}) {
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<unsigned char>(v >> shift));
    }
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// What a control tree drew, one line per call, in order.
class CRecordingPainter : public IPainter {
public:
    struct Call {
        std::string what;  // "fill", "gradient", "border", "image", "text", "clip", "unclip"
        Rect area;
        Argb color = 0;
        Argb color2 = 0;
        int width = 0;
        ImagePaint image;
        std::u16string text;
        FontStyle font;
        TextFormat format;
    };
    std::vector<Call> calls;

    static Call Make(std::string what, Rect area = {}, Argb color = 0, Argb color2 = 0,
                     int width = 0) {
        Call call;
        call.what = std::move(what);
        call.area = area;
        call.color = color;
        call.color2 = color2;
        call.width = width;
        return call;
    }

    void FillRect(const Rect& area, Argb color) override { calls.push_back(Make("fill", area, color)); }
    void FillVerticalGradient(const Rect& area, Argb top, Argb bottom) override {
        calls.push_back(Make("gradient", area, top, bottom));
    }
    void DrawBorder(const Rect& area, int width, Argb color) override {
        calls.push_back(Make("border", area, color, 0, width));
    }
    void DrawImage(const ImagePaint& image) override {
        Call call = Make("image", image.dest);
        call.image = image;
        calls.push_back(call);
    }
    void DrawText(const Rect& area, const std::u16string& text, const FontStyle& font, Argb color,
                  const TextFormat& format) override {
        Call call = Make("text", area, color);
        call.text = text;
        call.font = font;
        call.format = format;
        calls.push_back(call);
    }
    void PushClip(const Rect& area) override { calls.push_back(Make("clip", area)); }
    void PopClip() override { calls.push_back(Make("unclip")); }

    std::vector<Call> Images() const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.what == "image") out.push_back(c);
        }
        return out;
    }
};

// A window that loads the package resource ("ZIPRES", 132) and records its hooks.
class CTestWindow : public CWindowImplBase {
public:
    CTestWindow(IWindowBackend& backend, const CResourceRegistry& resources)
        : CWindowImplBase(backend, resources), notifyMap(&BaseNotifyMap()) {
        notifyMap.Add("selectchanged", "", [this](const Notification& m) { Record(m); });
    }
    std::string WindowClassName() const override { return "TavrinCx"; }
    std::string SkinFolder() const override { return "..\\test\\"; }
    std::string SkinFile() const override { return "duilib.xml"; }
    ResourceTypeCode ResourceType() const override { return RESOURCE_TYPE_ZIPRESOURCE; }
    std::string PackageName() const override { return "Tavrin.zip"; }
    int PackageResourceId() const override { return RESOURCE_ID_SKIN; }
    void InitWindow() override { ++initCalls; }
    void OnClick(const Notification& m) override { Record(m); }
    void OnFinalMessage() override {
        CWindowImplBase::OnFinalMessage();
        ++finalCalls;
    }
    const CNotifyMap& NotifyMap() const override { return notifyMap; }

    // "type name" of every notification that reached a handler.
    std::vector<std::string> received;
    int initCalls = 0;
    int finalCalls = 0;

private:
    void Record(const Notification& m) {
        received.push_back(m.type + " " + (m.sender ? m.sender->Name() : std::string("?")));
    }
    CNotifyMap notifyMap;
};

constexpr unsigned TEST_WINDOW_STYLE = WINDOW_STYLE_VISIBLE | WINDOW_STYLE_OVERLAPPEDWINDOW;

// A registry holding one skin package.
inline std::vector<EmbeddedResource> SkinResources(const Bytes& zip) {
    return {EmbeddedResource{RESOURCE_TYPE_SKIN, RESOURCE_ID_SKIN, std::span(zip)}};
}

// The window over the skin package embedded in the program, laid out at `size`.
struct CShippedWindow {
    explicit CShippedWindow(Size size) {
        created = window.Create(u"八字排盘-青禾", TEST_WINDOW_STYLE, 0, Rect{0, 0, size.cx, size.cy});
        window.Manager().UpdateLayout();
    }
    CControl* At(std::initializer_list<std::size_t> path) const {
        CControl* c = window.Manager().Root();
        for (std::size_t index : path) {
            CContainer* container = c != nullptr ? c->AsContainer() : nullptr;
            c = container != nullptr ? container->ItemAt(index) : nullptr;
        }
        return c;
    }
    CHeadlessBackend backend;
    CResourceRegistry resources{ProgramResources()};
    CTestWindow window{backend, resources};
    bool created = false;
};

}  // namespace tavrin::ui::test
