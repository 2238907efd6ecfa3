// Frames drawn to PNG, read back with cairo: the rectangles' colours where the menus put them,
// texts over them, and --png picking the frame shown at its time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/run.h"
#include "host/linked_plugin.h"
#include "picture/picture.h"
#include "play.h"
#include "png_file.h"
#include "program.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// The main menu on 1280 × 720, NUMPAD2 pressed once: its lines are 250 pixels wide from the left
// edge, the title's rectangle spans y 20 to 71.6, WEAPONS (active, line 1) 94 to 134, and
// APPEARANCE (line 2) 134 to 168.2. Its texts start 5, 7 and 9 pixels from the left.
TEST_F(Play, PictureOfTheMainMenuHasTheLineColoursAndTextsOverThem) {
    openMainMenu();
    press(VK_NUMPAD2, 200);
    ASSERT_THAT(shown(), ::testing::Contains("> WEAPONS"));

    const Picture picture(emu::pictureOf(host().screen()));
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), 1280);
    EXPECT_EQ(picture.height(), 720);

    // right of every text, inside each rectangle
    EXPECT_EQ(picture.at(240, 45), titleRed);
    EXPECT_EQ(picture.at(240, 120), white);
    EXPECT_EQ(picture.at(240, 150), black);
    EXPECT_EQ(picture.at(400, 300), backdrop);
    EXPECT_EQ(picture.at(240, 10), backdrop);  // above the title

    // the texts: "TOLVERANDISKEM", "WEAPONS", "APPEARANCE", inside their rectangles
    EXPECT_GT(picture.countOther(5, 25, 150, 60, titleRed), 100);
    EXPECT_GT(picture.countOther(7, 100, 90, 125, white), 100);
    EXPECT_GT(picture.countOther(9, 140, 110, 160, black), 100);
    // and nowhere past their ends
    EXPECT_EQ(picture.countOther(200, 25, 250, 60, titleRed), 0);
    EXPECT_EQ(picture.countOther(200, 100, 250, 130, white), 0);
}

TEST_F(Play, PictureFontsDiffer) {
    emu::Screen screen;
    screen.draws.push_back(emu::Draw{emu::Draw::Kind::text, {}, {}});
    screen.draws.back().text.x = 0.1f;
    screen.draws.back().text.y = 0.1f;
    screen.draws.back().text.text = "TOLVERANDISKEM";
    const std::string sans = emu::pictureOf(screen);
    screen.draws.back().text.style.font = 1;
    const std::string script = emu::pictureOf(screen);
    ASSERT_FALSE(sans.empty());
    EXPECT_NE(sans, script);
}

class PngOption : public ::testing::Test {
  protected:
    const TestFolder folder{"png"};
    const fs::path& dir = folder.path;
    std::ostringstream out, err;

    void SetUp() override { std::ofstream(dir / "s.keys") << "at 40 tap END\nend 200\n"; }

    int run(std::vector<std::string> options) {
        options.insert(options.begin(), {"run", (dir / "s.keys").string()});
        return emu::runCommand(options, emu::linkedPlugin(), out, err);
    }
};

// End goes down at 40 ms, so the menu first shows in the frame that starts at 48; the frame
// from 32 is shown until then.
TEST_F(PngOption, DrawsTheFrameShownAtEachTimeAtTheScreenSize) {
    const fs::path before = dir / "before.png", after = dir / "after.png";
    ASSERT_EQ(run({"--png", before.string() + "@47", "--png", after.string() + "@48", "--screen",
                   "640x360"}),
              0)
        << err.str();

    const Picture empty(program::read(before)), menu(program::read(after));
    ASSERT_TRUE(empty.valid() && menu.valid());
    EXPECT_EQ(menu.width(), 640);
    EXPECT_EQ(menu.height(), 360);
    EXPECT_EQ(empty.at(120, 22), backdrop);
    EXPECT_EQ(menu.at(120, 22), titleRed);
    EXPECT_FALSE(fs::exists(after.string() + ".partial"));
}

// The trace and the world would have been written first; a picture that can't be leaves them
// unwritten too.
TEST_F(PngOption, AnUnwritableFileIsOneLineWithTheReasonAndExit1AndNothingIsWritten) {
    EXPECT_EQ(run({"--trace", (dir / "t.jsonl").string(), "--world", (dir / "w.json").string(),
                   "--png", (dir / "no" / "such.png").string() + "@0"}),
              1);
    const std::string message = err.str();
    EXPECT_THAT(message,
                ::testing::HasSubstr("such.png: cannot be written: No such file or directory\n"));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
