// The program's run from start to end over the headless backend: start-up, the loop, the
// ways it ends, and the failures start-up meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/window/Program.h"
#include "app/window/WindowSettings.h"
#include "skin/SkinControls.h"
#include "tests/app/window/WindowTestSupport.h"
#include "tests/toolkit/TestSupport.h"

namespace tavrin {
namespace {

using test::CWindowFixture;

// Where the close button is in the 500 x 400 window.
ui::Point CloseButtonCentre() {
    CWindowFixture fixture;
    return test::CentreOf(*fixture.window->FindControl(skin::CONTROL_CLOSE_BUTTON));
}

TEST(RunTavrin, StartsCentredShowsAndEndsAtTheCloseButton) {
    ui::CHeadlessBackend backend;
    backend.PostPointerClick(CloseButtonCentre());
    const ui::CResourceRegistry resources(skin::ProgramResources());

    EXPECT_EQ(RunTavrin(backend, resources), 0);

    EXPECT_EQ(backend.createParams.className, "TavrinCx");
    EXPECT_EQ(backend.createParams.title, u"八字排盘-青禾");
    // The skin draws the title bar and the border; the sizebox borders resize the window.
    EXPECT_TRUE(backend.createParams.frameless);
    EXPECT_TRUE(backend.createParams.resizable);
    EXPECT_TRUE(backend.createParams.visible);
    // 500 x 400 centred on the work area 1920 x 1040.
    EXPECT_EQ(backend.windowRect, (ui::Rect{710, 320, 1210, 720}));
    ASSERT_FALSE(backend.showStates.empty());
    EXPECT_EQ(backend.showStates.back(), ui::ShowState::Normal) << "never maximised";
    std::vector<int> iconSizes;
    for (const ui::IconImage& icon : backend.icons) iconSizes.push_back(icon.width);
    EXPECT_EQ(iconSizes, (std::vector<int>{16, 32, 16, 32, 48, 128})) << "the icon group 107";
    EXPECT_TRUE(backend.queue.empty());
    EXPECT_TRUE(backend.destroyed) << "the window is destroyed after the loop";
    EXPECT_TRUE(backend.messageBoxes.empty());
    EXPECT_TRUE(backend.exitRequests.empty());
}

TEST(RunTavrin, TheDesktopsCloseEndsWithZeroEscapeDoesNotClose) {
    const struct Row {
        std::vector<ui::WindowMessage> messages;
        const char* note;
    } rows[] = {
        {{ui::WindowMessage::Of(ui::MessageKind::Close)}, "the desktop's close"},
        {{ui::WindowMessage::KeyPress(ui::Key::Escape), ui::WindowMessage::Of(ui::MessageKind::Close)},
         "Escape leaves the window open; the desktop's close ends it"},
    };
    const ui::CResourceRegistry resources(skin::ProgramResources());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        ui::CHeadlessBackend backend;
        for (const ui::WindowMessage& message : row.messages) backend.queue.push_back(message);
        EXPECT_EQ(RunTavrin(backend, resources), 0);
        EXPECT_TRUE(backend.destroyed);
        EXPECT_TRUE(backend.queue.empty());
    }
}

TEST(RunTavrin, ARunEndedMaximisedComesBackMaximisedAndRestoresToItsNormalRectangle) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrin-maximised-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const ProgramStores stores{(folder / "settings.ini").string(), (folder / "history.txt").string()};
    const ui::CResourceRegistry resources(skin::ProgramResources());
    // The title bar's buttons keep their distance from the right edge: at 500 wide and, maximised,
    // at the work area's 1920.
    CWindowFixture fixture;
    const ui::Point maximize = test::CentreOf(*fixture.window->FindControl(skin::CONTROL_MAXIMIZE_BUTTON));
    const ui::Point close = CloseButtonCentre();
    const auto wide = [](ui::Point p) { return ui::Point{1920 - (TAVRIN_WINDOW_WIDTH - p.x), p.y}; };

    // The first run, with no settings yet: maximised, then closed.
    ui::CHeadlessBackend first;
    first.PostPointerClick(maximize);
    first.PostPointerClick(wide(close));
    EXPECT_EQ(RunTavrin(first, resources, {}, stores), 0);
    const std::optional<SavedGeometry> saved = LoadSettings(stores.settingsPath).settings.geometry;
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((std::vector<int>{saved->x, saved->y, saved->width, saved->height, saved->maximized}),
              (std::vector<int>{710, 320, 500, 400, 1}))
        << "the centred normal rectangle, not the work area's";

    // The second starts maximised; the restore button brings the centred 500 x 400 back.
    ui::CHeadlessBackend second;
    second.PostPointerClick(wide(maximize));  // the restore button takes the maximise button's place
    second.PostPointerClick(close);
    EXPECT_EQ(RunTavrin(second, resources, {}, stores), 0);
    EXPECT_EQ(second.windowRect, (ui::Rect{710, 320, 1210, 720}));
    const std::optional<SavedGeometry> again = LoadSettings(stores.settingsPath).settings.geometry;
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ((std::vector<int>{again->x, again->y, again->width, again->height, again->maximized}),
              (std::vector<int>{710, 320, 500, 400, 0}));

    // A file that kept the work area as the normal rectangle: the usual size comes back.
    WindowSettings kept = LoadSettings(stores.settingsPath).settings;
    kept.geometry = SavedGeometry{0, 0, 1920, 1040, true};
    SaveSettings(stores.settingsPath, kept);
    ui::CHeadlessBackend third;
    third.PostPointerClick(wide(maximize));
    third.PostPointerClick(close);
    EXPECT_EQ(RunTavrin(third, resources, {}, stores), 0);
    ASSERT_FALSE(third.showStates.empty());
    EXPECT_NE(std::find(third.showStates.begin(), third.showStates.end(), ui::ShowState::Maximized),
              third.showStates.end())
        << "it started maximised";
    EXPECT_EQ(third.windowRect, (ui::Rect{710, 320, 1210, 720}));
    std::filesystem::remove_all(folder);
}

TEST(RunTavrin, StartUpFailures) {
    using ui::test::Bytes;
    const Bytes noLayout = ui::test::MakeZip({{"main.png", ui::test::PngHeader(1, 1)}});
    const struct Row {
        const char* note;
        bool failCreate;
        std::vector<ui::EmbeddedResource> resources;
        bool created;
        std::vector<int> exitRequests;
        std::size_t messageBoxes;
    } rows[] = {
        {"no native window", true, ui::test::SkinResources(noLayout), false, {}, 0},
        {"no skin package: an empty window", false, {}, true, {}, 0},
        {"a package without the layout: the toolkit's message and exit 1", false,
         ui::test::SkinResources(noLayout), true, {1}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        ui::CHeadlessBackend backend;
        backend.failCreate = row.failCreate;
        backend.PostKey(ui::Key::Escape);
        const ui::CResourceRegistry resources(row.resources);
        EXPECT_EQ(RunTavrin(backend, resources), 0);
        EXPECT_EQ(backend.created, row.created);
        EXPECT_EQ(backend.exitRequests, row.exitRequests);
        EXPECT_EQ(backend.messageBoxes.size(), row.messageBoxes);
        EXPECT_EQ(backend.destroyed, row.created) << "a window made is a window destroyed";
    }
}

TEST(RunTavrin, ASavedWindowLargerThanTheScreenStartsWithinItsWorkArea) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrin-program-geometry-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const ProgramStores stores{(folder / "settings.ini").string(), (folder / "history.txt").string()};
    const struct Row {
        const char* window;
        ui::Rect expected;
        const char* note;
    } rows[] = {
        // 23200 x 23200 is inside what the settings accept; drawn at that size it asked for
        // an image of 2 GiB and ended in a crash at every start.
        {"x = 0\ny = 0\nwidth = 23200\nheight = 23200\n", {0, 0, 1920, 1040}, "both sides far past the screen"},
        {"x = 100\ny = 50\nwidth = 2500\nheight = 600\n", {0, 50, 1920, 650}, "too wide: as wide as the screen"},
        {"x = 1500\ny = 900\nwidth = 800\nheight = 1200\n", {1120, 0, 1920, 1040},
         "too high, and moved left to fit"},
        {"x = -30\ny = 40\nwidth = 640\nheight = 480\n", {-30, 40, 610, 520}, "fits: where it was, a little off"},
    };
    const ui::CResourceRegistry resources(skin::ProgramResources());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        std::ofstream(stores.settingsPath, std::ios::binary) << "[window]\n" << row.window;
        ui::CHeadlessBackend backend;  // work area 1920 x 1040 at 0, 0
        backend.PostKey(ui::Key::Escape);
        EXPECT_EQ(RunTavrin(backend, resources, {}, stores), 0);
        EXPECT_EQ(backend.createParams.rect, row.expected);
        EXPECT_FALSE(std::filesystem::exists(stores.settingsPath + ".broken")) << "a readable file";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavrin
