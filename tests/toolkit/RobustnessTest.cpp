// Hostile variants of the shipped layout: every attribute value replaced by odd values, and the
// file cut short at many points. None may crash, hang or read out of bounds (the sanitizer
// build runs these too).
#include <gtest/gtest.h>

#include <regex>

#include "tests/toolkit/TestSupport.h"
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {
namespace {

using skin::ProgramResources;
using skin::RESOURCE_ID_SKIN;

std::string ShippedLayout() {
    CResourceRegistry resources(ProgramResources());
    auto package = CZipPackage::Open(resources.Find(RESOURCE_TYPE_SKIN, RESOURCE_ID_SKIN));
    if (!package) return {};
    auto bytes = package->ReadLayout("duilib.xml");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Builds, lays out, paints and pokes a layout; answers whether it built.
bool Exercise(const std::string& xml) {
    LayoutBuild build = BuildLayout(std::string_view(xml));
    if (!build.Ok()) return false;
    CUiManager manager;
    manager.Window() = build.document.window;
    manager.SetFonts(build.document.fonts, build.document.defaultFont);
    manager.AttachRoot(std::move(build.document.root));
    manager.SetClientSize(Size{500, 400});
    test::CRecordingPainter painter;
    manager.UpdateLayout();
    manager.Paint(painter, Rect{0, 0, 500, 400});
    for (Point p : {Point{470, 10}, Point{100, 40}, Point{60, 67}, Point{180, 67}, Point{250, 200}}) {
        manager.HitTest(p, false);
        manager.PointerMove(p);
        manager.PointerDown(p);
        manager.PointerUp(p);
    }
    manager.KeyDown(Key::Tab);
    manager.KeyDown(Key::Space);
    manager.UpdateLayout();
    manager.Paint(painter, Rect{0, 0, 500, 400});
    return true;
}

TEST(Robustness, OddAttributeValuesInTheShippedLayout) {
    const std::string xml = ShippedLayout();
    ASSERT_FALSE(xml.empty());
    ASSERT_TRUE(Exercise(xml));
    const char* values[] = {"abc", "1,2", "99999999999999", "-99999999", "", "#", "file='",
                            "file='x' source='9,9,1,1' corner='-5,99999,0'", "0,0,0,0,0,0"};
    const std::regex attribute("=\"[^\"]*\"");
    int variants = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), attribute); it != std::sregex_iterator();
         ++it) {
        for (const char* value : values) {
            std::string variant = xml.substr(0, static_cast<std::size_t>(it->position())) + "=\"" +
                                  value + "\"" +
                                  xml.substr(static_cast<std::size_t>(it->position() + it->length()));
            SCOPED_TRACE(variant.substr(static_cast<std::size_t>(std::max<long>(0, it->position() - 40)), 80));
            EXPECT_TRUE(Exercise(variant)) << "an odd value never fails the build";
            ++variants;
        }
    }
    EXPECT_GT(variants, 100);
}

TEST(Robustness, ShippedLayoutCutShort) {
    const std::string xml = ShippedLayout();
    ASSERT_FALSE(xml.empty());
    // Any cut before the root's end tag leaves an element open: the build must fail, never
    // give a half tree.
    const std::size_t rootEnd = xml.rfind("</Window>");
    ASSERT_NE(rootEnd, std::string::npos);
    for (std::size_t cut = 0; cut < rootEnd + 8; cut += 37) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_FALSE(Exercise(xml.substr(0, cut)));
    }
    EXPECT_TRUE(Exercise(xml.substr(0, rootEnd + 9)));
}

}  // namespace
}  // namespace tavrin::ui
