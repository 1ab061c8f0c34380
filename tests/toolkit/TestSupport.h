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
        std::string what;  // "fill", "gradient", "border", "bitmap", "text", "clip", "unclip"
        Rect area;         // "bitmap": the destination
        Argb color = 0;
        Argb color2 = 0;
        int width = 0;
        std::string bitmap;  // "bitmap": the image's package entry
        Rect source;         // "bitmap": bitmap pixels
        int alpha = 0;       // "bitmap"
        std::u16string text;
        FontStyle font;
        TextFormat format;
    };
    std::vector<Call> calls;
    double pixelRatio = 1.0;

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
    void DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, int alpha) override {
        Call call = Make("bitmap", dest);
        call.bitmap = bitmap.name;
        call.source = source;
        call.alpha = alpha;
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
    double PixelRatio() const override { return pixelRatio; }

    // The bitmap pieces whose destination lies inside `area`, in order.
    std::vector<Call> BitmapsIn(const Rect& area) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.what == "bitmap" && area.Intersect(c.area) == c.area) out.push_back(c);
        }
        return out;
    }
};

// The smallest rectangle holding both.
inline Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// What a run of bitmap pieces covers: one image, nine-sliced or not, as the control asked.
struct Footprint {
    std::string bitmap;   // the entry of the first piece
    Rect source;          // bounding box of the pieces' sources
    Rect dest;            // bounding box of their destinations
    std::size_t pieces = 0;
    bool oneBitmap = true;  // every piece from the same entry
};

inline Footprint FootprintOf(const std::vector<CRecordingPainter::Call>& pieces) {
    Footprint footprint;
    for (const auto& piece : pieces) {
        if (footprint.pieces == 0) footprint.bitmap = piece.bitmap;
        footprint.oneBitmap = footprint.oneBitmap && piece.bitmap == footprint.bitmap;
        footprint.source = Union(footprint.source, piece.source);
        footprint.dest = Union(footprint.dest, piece.area);
        ++footprint.pieces;
    }
    return footprint;
}

// A window that loads the package resource ("ZIPRES", 132) and records its hooks.
class CTestWindow : public CWindowImplBase {
public:
    CTestWindow(IWindowBackend& backend, const CResourceRegistry& resources)
        : CWindowImplBase(backend, resources), notifyMap(&BaseNotifyMap()) {
        notifyMap.Add("selectchanged", "", [this](const Notification& m) { Record(m); });
    }
    std::string WindowClassName() const override { return "TavrinCx"; }
    SkinSource Skin() const override { return SkinSource::Embedded(RESOURCE_ID_SKIN, skin::LAYOUT_ENTRY); }
    void InitWindow() override { ++initCalls; }
    void OnClick(const Notification& m) override { Record(m); }
    void OnFinalMessage() override {
        CWindowImplBase::OnFinalMessage();
        ++finalCalls;
    }
    void OnShowStateChanged(ShowState state) override { states.push_back(state); }
    void OnLoadFailed(const Notification& m) override { Record(m); }
    const CNotifyMap& NotifyMap() const override { return notifyMap; }

    // "type name" of every notification that reached a handler.
    std::vector<std::string> received;
    std::vector<ShowState> states;  // every OnShowStateChanged
    int initCalls = 0;
    int finalCalls = 0;

private:
    void Record(const Notification& m) {
        received.push_back(m.type + " " + (m.sender ? m.sender->Name() : std::string("?")));
    }
    CNotifyMap notifyMap;
};

// The window as the program creates it: frameless, resizable, shown at once.
inline WindowParams TestWindowParams(std::u16string title, Rect rect) {
    WindowParams params;
    params.title = std::move(title);
    params.rect = rect;
    return params;
}

// A registry holding one skin package.
inline std::vector<EmbeddedResource> SkinResources(const Bytes& zip) {
    return {EmbeddedResource{RESOURCE_TYPE_SKIN, RESOURCE_ID_SKIN, std::span(zip)}};
}

// The window over the skin package embedded in the program, laid out at `size`.
struct CShippedWindow {
    // With `nativeTextEditor` the backend answers that a native editor shows the RichEdit's text.
    explicit CShippedWindow(Size size, bool nativeTextEditor = false) {
        backend.textEditorShowsText = nativeTextEditor;
        created = window.Create(TestWindowParams(u"八字排盘-青禾", Rect{0, 0, size.cx, size.cy}));
        window.Manager().UpdateLayout();
    }
    // Lays out what changed, then paints the whole window: one frame.
    void Render(IPainter& painter) {
        window.Manager().UpdateLayout();
        window.Paint(painter);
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
