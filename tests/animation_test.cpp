// Animations read back with giflib: their frames are the frames the run showed, each for its
// virtual time in hundredths with the remainders carried; the flat colours come out exact, with
// no dithering; and --anim's bad usages and failed writes are told as every output's are.
#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/run.h"
#include "host/linked_plugin.h"
#include "picture/animation.h"
#include "picture/palette.h"
#include "png_file.h"
#include "program.h"
#include "test_folder.h"

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// A GIF file read back: each frame as a viewer shows it, drawn over the ones before.
struct Gif {
    struct Frame {
        std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row
        int delay;                          // hundredths of a second
        int left, top, width, height;       // the rectangle it stored
    };
    int width = 0, height = 0;
    std::vector<Frame> frames;
    bool loops = false;  // for ever

    std::vector<int> delays() const {
        std::vector<int> d;
        for (const Frame& f : frames)
            d.push_back(f.delay);
        return d;
    }
    Pixel at(std::size_t frame, int x, int y) const {
        return pixelOf(frames[frame].pixels[static_cast<std::size_t>(y) * width + x]);
    }
};

struct Reading {
    const std::string& bytes;
    std::size_t offset = 0;
};

int readBytes(GifFileType* gif, GifByteType* data, int length) {
    Reading& r = *static_cast<Reading*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(length), r.bytes.size() - r.offset);
    std::copy_n(r.bytes.data() + r.offset, n, data);
    r.offset += n;
    return static_cast<int>(n);
}

// Fails the test when the bytes are not a GIF file giflib reads whole.
Gif decode(const std::string& bytes) {
    Gif gif;
    Reading reading{bytes};
    int error = 0;
    GifFileType* file = DGifOpen(&reading, readBytes, &error);
    EXPECT_NE(file, nullptr) << GifErrorString(error);
    if (file == nullptr) return gif;
    EXPECT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
    gif.width = file->SWidth;
    gif.height = file->SHeight;
    // the loop is an application block before the first frame
    if (file->ImageCount > 0) {
        const SavedImage& first = file->SavedImages[0];
        for (int i = 0; i < first.ExtensionBlockCount; ++i) {
            const ExtensionBlock& b = first.ExtensionBlocks[i];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0")
                gif.loops = true;
        }
    }
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif.width * gif.height), 0);
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(file, i, &control), GIF_OK) << "frame " << i;
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : file->SColorMap;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                canvas[static_cast<std::size_t>(d.Top + y) * gif.width + d.Left + x] =
                    static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
            }
        }
        gif.frames.push_back({canvas, control.DelayTime, d.Left, d.Top, d.Width, d.Height});
    }
    DGifCloseFile(file, &error);
    return gif;
}

// How a frame of the animation differs from the picture of the same frame: pixels of the
// menus' flat colours must match exactly; antialiased ones may be a step of the ramp away.
struct Difference {
    int flat = 0;   // pixels of a flat colour in the picture that are not exactly it
    int worst = 0;  // the largest difference in any channel of any pixel
};

Difference compare(const Gif& gif, std::size_t frame, const Picture& picture) {
    Difference d;
    for (int y = 0; y < gif.height; ++y) {
        for (int x = 0; x < gif.width; ++x) {
            const Pixel want = picture.at(x, y), got = gif.at(frame, x, y);
            if (got == want) continue;
            for (const Pixel& flat : {backdrop, titleRed, white, black})
                d.flat += want == flat ? 1 : 0;
            d.worst = std::max({d.worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                                std::abs(got.b - want.b)});
        }
    }
    return d;
}

// ---- retinue-host run --anim

class AnimOption : public ::testing::Test {
  protected:
    const TestFolder folder{"anim"};
    const fs::path& dir = folder.path;
    std::ostringstream out, err;

    // The main menu opens at the first frame at or after 40 ms, on SPAWN, and moves to WEAPONS
    // at the first frame at or after 400 ms.
    void SetUp() override {
        std::ofstream(dir / "s.keys") << "at 40 tap END\nat 400 tap NUMPAD2\nend 1000\n";
    }

    int run(std::vector<std::string> options) {
        options.insert(options.begin(), {"run", (dir / "s.keys").string()});
        return emu::runCommand(options, emu::linkedPlugin(), out, err);
    }
};

struct Span {
    const char* name;
    const char* span;                 // --anim FILE@span
    const char* frameMs;              // --frame-ms
    std::vector<int> delays;          // hundredths
    std::vector<std::uint64_t> seen;  // a time at which each frame of the animation was shown
};

class AnimSpans : public AnimOption, public ::testing::WithParamInterface<Span> {};

// The frames of 16 ms start at 0, 16, ..., so the menu first shows at 48 and WEAPONS at 400;
// frames of 33 ms show them at 66 and 429.
const Span spans[] = {
    {"WholeRun", "0-1000", "16", {5, 35, 60}, {0, 100, 500}},
    {"FromInsideAFrame", "100-1000", "16", {30, 60}, {100, 500}},
    // the frame from 32 to 48 shows for 8 ms from 40: too short, its time goes to the next
    {"AShortFirstFrameGivesItsTimeToTheNext", "40-1000", "16", {36, 60}, {100, 500}},
    {"EveryFifthFrame", "0-1000/5", "16", {8, 32, 60}, {0, 100, 500}},
    {"EveryHundredthFrame", "0-1000/100", "16", {100}, {0}},
    // shown for 43, 352 and 600 ms: ending at 4.3, 39.5 and 99.5 hundredths, rounded
    {"RemaindersCarry", "5-1000", "16", {4, 36, 60}, {5, 100, 500}},
    {"FramesOf33Ms", "0-1000", "33", {7, 36, 57}, {0, 100, 500}},
    {"AFrameOfItsOwn", "100-400", "16", {30}, {100}},
};

TEST_P(AnimSpans, FramesAreTheRunsFramesForTheirTimes) {
    const Span& s = GetParam();
    const fs::path anim = dir / "a.gif";
    std::vector<std::string> options{"--anim", anim.string() + "@" + s.span, "--frame-ms",
                                     s.frameMs};
    for (const std::uint64_t ms : s.seen)
        options.insert(options.end(), {"--png", (dir / (std::to_string(ms) + ".png")).string() +
                                                    "@" + std::to_string(ms)});
    ASSERT_EQ(run(options), 0) << err.str();

    const Gif gif = decode(program::read(anim));
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.width, 1280);
    EXPECT_EQ(gif.height, 720);
    ASSERT_THAT(gif.delays(), ElementsAreArray(s.delays));
    for (std::size_t i = 0; i < s.seen.size(); ++i) {
        const Picture picture(program::read(dir / (std::to_string(s.seen[i]) + ".png")));
        ASSERT_TRUE(picture.valid());
        const Difference d = compare(gif, i, picture);
        EXPECT_EQ(d.flat, 0) << "frame " << i;
        EXPECT_LE(d.worst, 4) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Anim, AnimSpans, ::testing::ValuesIn(spans),
                         [](const auto& param) { return std::string(param.param.name); });

// After the first frame only what changed is stored: moving the active line from SPAWN to
// WEAPONS changes those two lines, in the left 250 pixels.
TEST_F(AnimOption, LaterFramesStoreOnlyTheRectangleThatChanged) {
    const fs::path anim = dir / "a.gif";
    ASSERT_EQ(run({"--anim", anim.string() + "@0-1000"}), 0) << err.str();
    const Gif gif = decode(program::read(anim));
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(gif.frames[0].width * gif.frames[0].height, 1280 * 720);
    const Gif::Frame& moved = gif.frames[2];
    EXPECT_LE(moved.left + moved.width, 251);
    EXPECT_LT(moved.height, 200);
    EXPECT_EQ(gif.at(2, 240, 120), white);  // WEAPONS is the active line
    EXPECT_EQ(gif.at(2, 240, 80), black);   // SPAWN is not
}

struct Misuse {
    const char* name;
    std::vector<std::string> options;  // $ is the test's folder
    const char* message;
};

class AnimMisuse : public AnimOption, public ::testing::WithParamInterface<Misuse> {};

const Misuse misuses[] = {
    {"NoTimes", {"--anim", "$/a.gif"}, "--anim: expected FILE@FROM-TO or FILE@FROM-TO/N, got"},
    {"NoTo", {"--anim", "$/a.gif@100"}, "--anim: expected FILE@FROM-TO"},
    {"NoFile", {"--anim", "@0-100"}, "--anim: expected FILE@FROM-TO"},
    {"NotANumber", {"--anim", "$/a.gif@0-1e3"}, "--anim: '1e3' is not a valid number"},
    {"Backwards", {"--anim", "$/a.gif@300-100"}, "FROM must be before TO"},
    {"Empty", {"--anim", "$/a.gif@100-100"}, "FROM must be before TO"},
    {"EveryZeroth", {"--anim", "$/a.gif@0-100/0"}, "/N takes every Nth frame, from 1"},
    {"EveryWhat", {"--anim", "$/a.gif@0-100/"}, "--anim: '' is not a valid number"},
    {"PastTheEnd", {"--anim", "$/a.gif@0-1001"}, "--anim: 1001 ms is past the end of"},
    {"StandardOutput", {"--anim", "-@0-100"}, "an animation goes to a file, not to -"},
    {"SameFileAsAPicture",
     {"--png", "$/a.gif@50", "--anim", "$/a.gif@0-100"},
     "the same file as --png"},
    {"ScreenTooSmall",
     {"--anim", "$/a.gif@0-100", "--screen", "0x720"},
     "--anim: pictures are drawn at screens of 1x1 to 32767x32767, not 0x720"},
};

TEST_P(AnimMisuse, IsOneLineAndExit2AndNothingIsWritten) {
    std::vector<std::string> options = GetParam().options;
    for (std::string& o : options)
        if (o[0] == '$') o = dir.string() + o.substr(1);
    EXPECT_EQ(run(options), 2);
    const std::string message = err.str();
    EXPECT_THAT(message, HasSubstr(GetParam().message));
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_FALSE(fs::exists(dir / "a.gif"));
}

INSTANTIATE_TEST_SUITE_P(Anim, AnimMisuse, ::testing::ValuesIn(misuses),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimOption, AnUnwritableFileIsOneLineWithTheReasonAndExit1) {
    EXPECT_EQ(run({"--trace", (dir / "t.jsonl").string(), "--anim",
                   (dir / "no" / "such.gif").string() + "@0-100"}),
              1);
    EXPECT_EQ(err.str(), "retinue-host: " + (dir / "no" / "such.gif").string() +
                             ": cannot be written: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "t.jsonl"));
}

// ---- the animation of frames given

emu::Screen filled(emu::Rgba colour) {
    emu::Screen screen{64, 32, {}};
    screen.draws.push_back({emu::Draw::Kind::rect, {}, {0.5f, 0.5f, 0.5f, 0.5f, colour}});
    return screen;
}

const emu::Rgba red{255, 0, 0, 255}, green{0, 160, 0, 255};

struct Timing {
    const char* name;
    std::vector<emu::AnimationFrame> frames;
    std::vector<int> delays;
    std::vector<Pixel> middles;  // the middle pixel of each frame stored
};

class AnimTimings : public ::testing::TestWithParam<Timing> {};

const Timing timings[] = {
    {"TheSameFramesMerge",
     {{filled(red), 50}, {filled(red), 50}, {filled(green), 50}},
     {10, 5},
     {{255, 0, 0}, {0, 160, 0}}},
    {"AShortFrameGivesItsTimeToTheOneBeforeWhichThenMergesWithTheOneAfter",
     {{filled(red), 100}, {filled(green), 10}, {filled(red), 100}},
     {21},
     {{255, 0, 0}}},
    {"RemaindersCarry",
     {{filled(red), 25}, {filled(green), 25}, {filled(red), 25}, {filled(green), 25}},
     {3, 2, 3, 2},
     {{255, 0, 0}, {0, 160, 0}, {255, 0, 0}, {0, 160, 0}}},
    {"AFrameLongerThanAGifDelayIsStoredAsSeveral",
     {{filled(red), 700'000}},
     {35'000, 35'000},
     {{255, 0, 0}, {255, 0, 0}}},
    {"AnAnimationShorterThanTheShortestDelayStillHasItsFrame",
     {{filled(red), 4}, {filled(green), 3}},
     {1},
     {{0, 160, 0}}},
};

TEST_P(AnimTimings, DelaysFollowTheVirtualTime) {
    const Gif gif = decode(emu::animationOf(GetParam().frames));
    ASSERT_THAT(gif.delays(), ElementsAreArray(GetParam().delays));
    for (std::size_t i = 0; i < gif.frames.size(); ++i)
        EXPECT_EQ(gif.at(i, 32, 16), GetParam().middles[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Anim, AnimTimings, ::testing::ValuesIn(timings),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Animation, FramesOfAnotherScreenSizeCannotBeDrawn) {
    emu::Screen other = filled(red);
    other.width = 65;
    EXPECT_EQ(emu::animationOf({{filled(red), 100}, {other, 100}}), "");
    EXPECT_EQ(emu::animationOf({}), "");
}

// ---- the palette

emu::Colour mix(emu::Colour a, emu::Colour b, int step) {
    emu::Colour c = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = static_cast<int>((a >> shift) & 0xff),
                  to = static_cast<int>((b >> shift) & 0xff);
        c |= static_cast<emu::Colour>(from + (to - from) * step / 255) << shift;
    }
    return c;
}

// Four flat colours and every step of the three ramps that text between them makes: more
// colours than a palette holds.
TEST(Palette, KeepsTheFlatColoursExactAndTheRampsNear) {
    const emu::Colour slateRgb = 0x3a4252, redRgb = 0xff3333, whiteRgb = 0xffffff,
                      blackRgb = 0x000000;
    emu::ColourCounts counts{
        {slateRgb, 500'000}, {redRgb, 40'000}, {whiteRgb, 30'000}, {blackRgb, 20'000}};
    for (const auto& [a, b] :
         {std::pair{whiteRgb, blackRgb}, {whiteRgb, redRgb}, {blackRgb, slateRgb}})
        for (int step = 1; step < 255; ++step)
            counts.emplace(mix(a, b, step), 7);
    ASSERT_GT(counts.size(), 256u);

    const emu::Palette palette(counts);
    ASSERT_LE(palette.colours().size(), 256u);
    for (const emu::Colour flat : {slateRgb, redRgb, whiteRgb, blackRgb})
        EXPECT_EQ(palette.colours()[palette.indexOf(flat)], flat);
    int worst = 0;
    for (const auto& [c, n] : counts) {
        const Pixel want = pixelOf(c), got = pixelOf(palette.colours()[palette.indexOf(c)]);
        worst = std::max(
            {worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    }
    EXPECT_LE(worst, 4);
}

TEST(Palette, FewColoursAreTakenAsTheyAre) {
    emu::ColourCounts counts;
    for (emu::Colour c = 0; c < 256; ++c)
        counts.emplace(c * 0x010101u, c + 1);
    const emu::Palette palette(counts);
    for (const auto& [c, n] : counts)
        EXPECT_EQ(palette.colours()[palette.indexOf(c)], c);
}

}  // namespace
