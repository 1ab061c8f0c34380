// The window base over the headless backend: skin loading and its failures, the message
// loop, show states, sizes and icons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/toolkit/TestSupport.h"

namespace tavrin::ui {
namespace {

using skin::RESOURCE_ID_ICON;

using test::Bytes;
using test::CShippedWindow;
using test::CTestWindow;
using test::MakeZip;
using test::ToBytes;

constexpr const char* MINIMAL_LAYOUT = "<Window><VerticalLayout name='root'/></Window>";

struct CreateOutcome {
    bool created = false;
    bool hasLayout = false;
    int initCalls = 0;
    std::size_t messageBoxes = 0;
    std::vector<int> exits;
};

CreateOutcome CreateOver(const std::vector<EmbeddedResource>& entries,
                         CHeadlessBackend* seen = nullptr) {
    CHeadlessBackend backend;
    CResourceRegistry resources(entries);
    CTestWindow window(backend, resources);
    CreateOutcome outcome;
    outcome.created = window.Create(test::TestWindowParams(u"t", Rect{0, 0, 500, 400}));
    outcome.hasLayout = window.HasLayout();
    outcome.initCalls = window.initCalls;
    outcome.messageBoxes = backend.messageBoxes.size();
    outcome.exits = backend.exitRequests;
    if (seen != nullptr) *seen = backend;
    return outcome;
}

TEST(WindowImplBase, SkinPackageOutcomes) {
    const Bytes empty;
    const Bytes good = MakeZip({{"duilib.xml", ToBytes(MINIMAL_LAYOUT)}});
    const Bytes upperCase = MakeZip({{"DUILIB.XML", ToBytes(MINIMAL_LAYOUT)}});
    const Bytes noLayout = MakeZip({{"main.png", test::PngHeader(1, 1)}});
    const Bytes emptyLayout = MakeZip({{"duilib.xml", {}}});
    const Bytes brokenXml = MakeZip({{"duilib.xml", ToBytes("<Window><VerticalLayout></Window>")}});
    const Bytes noControl = MakeZip({{"duilib.xml", ToBytes("<Window><Font size='12'/></Window>")}});
    const Bytes unknownElement = MakeZip({{"duilib.xml", ToBytes("<Window><Slider/></Window>")}});
    const Bytes notZip = ToBytes("this is no zip archive");
    auto skin = [](const Bytes& bytes) { return test::SkinResources(bytes); };
    enum Expect { LOADED, EMPTY_WINDOW, FAILURE };
    struct Row {
        const char* note;
        std::vector<EmbeddedResource> entries;
        Expect expect;
    } rows[] = {
        {"a good package", skin(good), LOADED},
        {"layout entry in other case", skin(upperCase), LOADED},
        {"no resource at all", {}, EMPTY_WINDOW},
        {"resource under another id", {{RESOURCE_TYPE_SKIN, 133, std::span(good)}}, EMPTY_WINDOW},
        {"an empty resource", skin(empty), EMPTY_WINDOW},
        {"package without duilib.xml", skin(noLayout), FAILURE},
        {"empty duilib.xml", skin(emptyLayout), FAILURE},
        {"broken XML", skin(brokenXml), FAILURE},
        {"no control element", skin(noControl), FAILURE},
        {"unknown element", skin(unknownElement), FAILURE},
        {"bytes that are not a zip", skin(notZip), FAILURE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CHeadlessBackend backend;
        CreateOutcome outcome = CreateOver(row.entries, &backend);
        EXPECT_EQ(outcome.created, row.expect != FAILURE);
        EXPECT_EQ(outcome.hasLayout, row.expect == LOADED);
        EXPECT_EQ(outcome.initCalls, row.expect == LOADED ? 1 : 0);
        if (row.expect == FAILURE) {
            ASSERT_EQ(backend.messageBoxes.size(), 1u);
            EXPECT_EQ(backend.messageBoxes[0].text, u"加载资源文件失败");
            EXPECT_EQ(backend.messageBoxes[0].caption, u"t") << "the window's title";
            EXPECT_EQ(backend.messageBoxes[0].icon, MessageIcon::Error);
            EXPECT_EQ(backend.exitRequests, std::vector<int>{1});
        } else {
            EXPECT_TRUE(backend.messageBoxes.empty());
            EXPECT_TRUE(backend.exitRequests.empty());
        }
    }
}

// A window reading its skin from a file instead of the program's resources.
class CFileSkinWindow : public CTestWindow {
public:
    CFileSkinWindow(IWindowBackend& backend, const CResourceRegistry& resources, SkinSource source)
        : CTestWindow(backend, resources), source(std::move(source)) {}
    SkinSource Skin() const override { return source; }

private:
    SkinSource source;
};

TEST(WindowImplBase, SkinFromAFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavrin-skin-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&dir](const char* name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("duilib.xml", ToBytes("<Window size='640,480'><VerticalLayout/></Window>"));
    write("empty.xml", {});
    write("Tavrin.zip", MakeZip({{"duilib.xml", ToBytes(MINIMAL_LAYOUT)}}));
    struct Row {
        const char* note;
        SkinSource source;
        bool hasLayout;
        std::size_t messageBoxes;
    } rows[] = {
        {"layout file", SkinSource::Layout(dir / "duilib.xml"), true, 0},
        {"package file", SkinSource::Package(dir / "Tavrin.zip", "duilib.xml"), true, 0},
        {"package file, layout entry in other case", SkinSource::Package(dir / "Tavrin.zip", "DUILIB.XML"),
         true, 0},
        {"layout file missing", SkinSource::Layout(dir / "none.xml"), false, 1},
        {"layout file empty", SkinSource::Layout(dir / "empty.xml"), false, 1},
        {"package file missing: an empty window", SkinSource::Package(dir / "none.zip", "duilib.xml"),
         false, 0},
        {"package without the layout entry", SkinSource::Package(dir / "Tavrin.zip", "other.xml"), false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CHeadlessBackend backend;
        CResourceRegistry resources;
        CFileSkinWindow window(backend, resources, row.source);
        window.Create(test::TestWindowParams(u"t", Rect{0, 0, 500, 400}));
        EXPECT_EQ(window.HasLayout(), row.hasLayout);
        EXPECT_EQ(backend.messageBoxes.size(), row.messageBoxes);
        if (row.source.kind == SkinSource::Kind::LayoutFile && row.hasLayout) {
            EXPECT_EQ(window.Manager().ClientSize(), (Size{640, 480})) << "the Window's size";
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(WindowImplBase, EmptyWindowIgnoresPointerAndKeys) {
    CHeadlessBackend backend;
    CResourceRegistry resources;
    CTestWindow window(backend, resources);
    ASSERT_TRUE(window.Create(test::TestWindowParams(u"t", Rect{0, 0, 500, 400})));
    backend.PostPointerClick(Point{10, 10});
    backend.PostKey(Key::Tab);
    EXPECT_EQ(RunMessageLoop(backend), MESSAGE_LOOP_DRAINED);
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(window.HitTest(Point{250, 10}), HitZone::Client);
}

TEST(WindowImplBase, CreationInPlainTerms) {
    CShippedWindow shipped(Size{500, 400});
    const NativeWindowParams& params = shipped.backend.createParams;
    EXPECT_EQ(params.className, "TavrinCx");
    EXPECT_EQ(params.title, u"八字排盘-青禾");
    EXPECT_TRUE(params.frameless) << "the skin draws the title bar";
    EXPECT_TRUE(params.resizable);
    EXPECT_TRUE(params.visible);
    EXPECT_EQ(params.rect, (Rect{0, 0, 500, 400}));

    CHeadlessBackend backend;
    CResourceRegistry resources;
    CTestWindow framed(backend, resources);
    WindowParams asked = test::TestWindowParams(u"t", Rect{10, 20, 110, 220});
    asked.frameless = false;
    asked.resizable = false;
    asked.visible = false;
    ASSERT_TRUE(framed.Create(asked));
    EXPECT_FALSE(backend.createParams.frameless) << "the desktop's frame, as asked";
    EXPECT_FALSE(backend.createParams.resizable);
    EXPECT_FALSE(backend.createParams.visible);
    EXPECT_EQ(backend.createParams.rect, (Rect{10, 20, 110, 220}));
    EXPECT_EQ(framed.State(), ShowState::Hidden);
}

TEST(WindowImplBase, MessageLoopRunsUntilTheQuitMessage) {
    struct Row {
        int exitCode;
    } rows[] = {{0}, {1}, {-7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exitCode);
        CShippedWindow shipped(Size{500, 400});
        shipped.backend.PostPointerClick(Point{470, 10});
        shipped.window.PostQuitMessage(row.exitCode);
        shipped.backend.PostPointerClick(Point{470, 10});  // after the quit: never handled
        EXPECT_EQ(RunMessageLoop(shipped.backend), row.exitCode);
        EXPECT_EQ(shipped.window.received, std::vector<std::string>{"click closebtn"});
        EXPECT_EQ(shipped.backend.queue.size(), 3u);
    }
}

TEST(WindowImplBase, CloseDestroysTheWindowThroughTheLoop) {
    CShippedWindow shipped(Size{500, 400});
    shipped.window.Close();
    EXPECT_FALSE(shipped.backend.destroyed) << "closing is posted";
    EXPECT_EQ(RunMessageLoop(shipped.backend), MESSAGE_LOOP_DRAINED);
    EXPECT_TRUE(shipped.backend.destroyed);
    EXPECT_EQ(shipped.window.finalCalls, 1);
    // Off the notification list: a click reaching the controls now tells nobody.
    shipped.window.Manager().PointerDown(Point{470, 10});
    shipped.window.Manager().PointerUp(Point{470, 10});
    EXPECT_TRUE(shipped.window.received.empty());
}

TEST(WindowImplBase, ShowStatesAndSizes) {
    CShippedWindow shipped(Size{500, 400});
    CWindowImplBase& window = shipped.window;
    CHeadlessBackend& backend = shipped.backend;
    window.CenterWindow();
    EXPECT_EQ(window.WindowRect(), (Rect{710, 320, 1210, 720})) << "centred in 1920 x 1040";

    window.ShowWindow(ShowCommand::Show);
    window.ShowWindow(ShowCommand::Maximize);
    EXPECT_EQ(window.State(), ShowState::Maximized);
    EXPECT_EQ(window.Manager().ClientSize(), (Size{1920, 1040}));
    window.ShowWindow(ShowCommand::Restore);
    EXPECT_EQ(window.WindowRect(), (Rect{710, 320, 1210, 720}));
    window.ShowWindow(ShowCommand::Minimize);
    EXPECT_EQ(window.State(), ShowState::Minimized);
    EXPECT_EQ(backend.showStates, (std::vector<ShowState>{ShowState::Normal, ShowState::Maximized,
                                                          ShowState::Normal, ShowState::Minimized}));

    window.ShowWindow(ShowCommand::Restore);
    EXPECT_EQ(window.State(), ShowState::Normal);
    window.ShowWindow(ShowCommand::Maximize);
    window.ShowWindow(ShowCommand::Minimize);
    window.ShowWindow(ShowCommand::Restore);
    EXPECT_EQ(window.State(), ShowState::Maximized) << "back to the state it was minimised from";
    EXPECT_EQ(window.Manager().ClientSize(), (Size{1920, 1040}));

    // Every size change re-applies the rounded region; never smaller than mininfo.
    window.ShowWindow(ShowCommand::Restore);
    backend.regions.clear();
    WindowMessage resize = WindowMessage::Of(MessageKind::Resize);
    resize.size = Size{300, 320};
    window.HandleMessage(resize);
    EXPECT_EQ(window.Manager().ClientSize(), (Size{450, 320}));
    ASSERT_EQ(backend.regions.size(), 1u);
    EXPECT_EQ(backend.regions[0], (std::pair<Size, Size>{{450, 320}, {3, 3}}));
}

TEST(WindowImplBase, CentringKeepsALargeWindowInsideTheWorkArea) {
    CShippedWindow shipped(Size{500, 400});
    shipped.backend.workArea = Rect{100, 50, 500, 350};
    shipped.window.CenterWindow();
    EXPECT_EQ(shipped.window.WindowRect(), (Rect{100, 50, 600, 450}));
}

TEST(WindowImplBase, IconsFromTheIconGroup) {
    CShippedWindow shipped(Size{500, 400});
    ASSERT_TRUE(shipped.window.SetIcon(RESOURCE_ID_ICON));
    // Every image of the group, in its order: 16 and 32 px at 256 colours, then 16, 32, 48
    // and 128 px at 32 bits.
    const std::pair<int, int> expected[] = {{16, 8}, {32, 8}, {16, 32}, {32, 32}, {48, 32}, {128, 32}};
    ASSERT_EQ(shipped.backend.icons.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shipped.backend.icons[i].width, expected[i].first);
        EXPECT_EQ(shipped.backend.icons[i].height, expected[i].first);
        EXPECT_EQ(shipped.backend.icons[i].bitCount, expected[i].second);
    }
    EXPECT_FALSE(shipped.window.SetIcon(108));
    EXPECT_EQ(shipped.backend.icons.size(), std::size(expected)) << "nothing set for a missing group";
}

}  // namespace
}  // namespace tavrin::ui
