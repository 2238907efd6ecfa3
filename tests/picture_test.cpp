// Frames drawn to PNG, read back with cairo: the rectangles' colours where the menus put them,
// texts over them, and --png picking the frame shown at its time.
#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/run.h"
#include "host/linked_plugin.h"
#include "picture/picture.h"
#include "play.h"

namespace fs = std::filesystem;

namespace {

struct Pixel {
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Pixel& p) {
        return os << '(' << p.r << ", " << p.g << ", " << p.b << ')';
    }
};

// A PNG file read back into memory.
class Picture {
  public:
    explicit Picture(const std::string& png) : png_(png) {
        surface_.reset(cairo_image_surface_create_from_png_stream(read, this));
    }

    bool valid() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }

    Pixel at(int x, int y) const {
        cairo_surface_flush(surface_.get());
        const unsigned char* row =
            cairo_image_surface_get_data(surface_.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
        std::uint32_t argb = 0;
        std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return Pixel{static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                     static_cast<int>(argb & 0xff)};
    }

    // How many pixels of the box [x0, x1) × [y0, y1) are not `colour`.
    int countOther(int x0, int y0, int x1, int y1, const Pixel& colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += at(x, y) == colour ? 0 : 1;
        return n;
    }

  private:
    static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
        Picture& p = *static_cast<Picture*>(closure);
        if (p.offset_ + length > p.png_.size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, p.png_.data() + p.offset_, length);
        p.offset_ += length;
        return CAIRO_STATUS_SUCCESS;
    }

    struct Destroy {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::string png_;
    std::size_t offset_ = 0;
    std::unique_ptr<cairo_surface_t, Destroy> surface_;
};

constexpr Pixel titleRed{255, 51, 51}, white{255, 255, 255}, black{0, 0, 0};
constexpr Pixel backdrop{emu::backdrop.r, emu::backdrop.g, emu::backdrop.b};

std::string readFile(const fs::path& p) {
    std::ifstream file(p, std::ios::binary);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
}

// The main menu on 1280 × 720, NUMPAD2 pressed once: its lines are 250 pixels wide from the left
// edge, the title's rectangle spans y 20 to 71.6, WEAPONS (active, line 1) 94 to 134, and
// APPEARANCE (line 2) 134 to 168.2. Its texts start 5, 7 and 9 pixels from the left.
TEST_F(Play, PictureOfTheMainMenuHasTheLineColoursAndTextsOverThem) {
    openMainMenu();
    press(VK_NUMPAD2, 200);
    ASSERT_THAT(shown(), ::testing::Contains(">WEAPONS"));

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
    fs::path dir = fs::temp_directory_path() /
                   ("retinue-png-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::ostringstream out, err;

    void SetUp() override {
        fs::create_directories(dir);
        std::ofstream(dir / "s.keys") << "at 40 tap END\nend 200\n";
    }
    void TearDown() override { fs::remove_all(dir); }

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

    const Picture empty(readFile(before)), menu(readFile(after));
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
