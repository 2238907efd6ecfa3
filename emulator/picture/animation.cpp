#include "picture/animation.h"

#include <cairo.h>
#include <gif_lib.h>

#include <cstring>
#include <optional>

#include "picture/paint.h"
#include "picture/palette.h"

namespace emu {

namespace {

// A frame drawn into pixels, row after row.
class Canvas {
  public:
    Canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    // False when the frame could not be drawn.
    bool draw(const Screen& screen) {
        if (screen.width != width_ || screen.height != height_) return false;
        if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) return false;
        {
            const Context context(cairo_create(surface_.get()));
            paintScreen(context.get(), screen);
            if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return false;
        }
        cairo_surface_flush(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const auto stride =
            static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get()));
        const auto width = static_cast<std::size_t>(width_);
        Colour* out = pixels_.data();
        for (int y = 0; y < height_; ++y, out += width) {
            std::memcpy(out, data + static_cast<std::size_t>(y) * stride, width * sizeof(Colour));
            for (std::size_t x = 0; x < width; ++x)
                out[x] &= 0xffffff;  // the top byte of an RGB24 pixel is unused
        }
        return true;
    }

    const std::vector<Colour>& pixels() const { return pixels_; }

  private:
    Surface surface_;
    int width_, height_;
    std::vector<Colour> pixels_;
};

void count(const std::vector<Colour>& pixels, ColourCounts& counts) {
    Colour run = pixels.front();
    std::uint64_t length = 0;
    for (const Colour c : pixels) {
        if (c != run) {
            counts[run] += length;
            run = c;
            length = 0;
        }
        ++length;
    }
    counts[run] += length;
}

// A frame as it will be stored: which of the distinct frames, and its delay.
struct Shown {
    std::size_t frame;
    std::uint64_t delay;  // hundredths of a second
};

// The delays of frames shown for `ms` each: every frame ends at its end time rounded to the
// nearest hundredth, so that the remainders carry; frames too short to show give their time to
// the one before, or at the start to the one after.
std::vector<Shown> schedule(const std::vector<std::uint64_t>& ms) {
    std::vector<Shown> shown;
    std::uint64_t elapsed = 0, end = 0, carried = 0;
    for (std::size_t i = 0; i < ms.size(); ++i) {
        const std::uint64_t start = end;
        elapsed += ms[i];
        end = (elapsed + 5) / 10;
        const std::uint64_t delay = end - start + carried;
        carried = 0;
        if (delay >= shortestDelay) {
            shown.push_back({i, delay});
        } else if (!shown.empty()) {
            shown.back().delay += delay;
        } else {
            carried = delay;
        }
    }
    if (shown.empty() && !ms.empty()) shown.push_back({ms.size() - 1, carried});
    return shown;
}

// A rectangle of the screen: [left, right) × [top, bottom).
struct Box {
    int left, top, right, bottom;
    bool empty() const { return right <= left; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The smallest box that holds every pixel that differs between the two frames.
Box changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
            int height) {
    Box box{width, height, 0, 0};
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = a.data() + static_cast<std::size_t>(y) * w;
        const std::uint8_t* q = b.data() + static_cast<std::size_t>(y) * w;
        if (std::memcmp(p, q, w) == 0) continue;
        int x = 0;
        while (p[x] == q[x])
            ++x;
        int last = width - 1;
        while (p[last] == q[last])
            --last;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, last + 1), y + 1};
    }
    return box;
}

// A GIF file written into a string with giflib.
class GifWriter {
  public:
    GifWriter(std::string& out, int width, int height, const std::vector<Colour>& colours)
        : out_(out) {
        int error = 0;
        gif_ = EGifOpen(&out_, append, &error);
        if (gif_ == nullptr) return;
        EGifSetGifVersion(gif_, true);  // for the delays and the loop
        int size = 2;
        while (size < static_cast<int>(colours.size()))
            size *= 2;
        std::vector<GifColorType> map(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colours.size(); ++i)
            map[i] = {static_cast<GifByteType>(colours[i] >> 16),
                      static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
        ColorMapObject* colourMap = GifMakeMapObject(size, map.data());
        ok_ = colourMap != nullptr &&
              EGifPutScreenDesc(gif_, width, height, 8, 0, colourMap) == GIF_OK;
        GifFreeMapObject(colourMap);
        // loop for ever
        static constexpr unsigned char loop[] = {1, 0, 0};
        ok_ = ok_ && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
              EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
              EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK &&
              EGifPutExtensionTrailer(gif_) == GIF_OK;
    }
    ~GifWriter() {
        if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
    }
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Stores the box's pixels, row after row, to be shown for `delay` hundredths; a delay longer
    // than a GIF holds is split among frames that change nothing.
    void frame(const Box& box, std::vector<std::uint8_t>& pixels, std::uint64_t delay) {
        const std::uint64_t parts =
            std::max<std::uint64_t>(1, (delay + longestDelay - 1) / longestDelay);
        for (std::uint64_t part = 0; part < parts; ++part) {
            const std::uint64_t share = delay / parts + (part < delay % parts ? 1 : 0);
            if (part == 0) {
                image(box, pixels.data(), share);
            } else {
                image({box.left, box.top, box.left + 1, box.top + 1}, pixels.data(), share);
            }
        }
    }

    // Finishes the file; false when anything about it failed.
    bool close() {
        if (gif_ == nullptr) return false;
        int error = 0;
        const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
        gif_ = nullptr;
        return ok_ && closed;
    }

  private:
    static int append(GifFileType* gif, const GifByteType* data, int length) {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        return length;
    }

    void image(const Box& box, std::uint8_t* pixels, std::uint64_t delay) {
        if (!ok_) return;
        GraphicsControlBlock control{DISPOSE_DO_NOT, false, static_cast<int>(delay),
                                     NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ok_ = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
              EGifPutImageDesc(gif_, box.left, box.top, box.width(), box.height(), false,
                               nullptr) == GIF_OK;
        for (int y = 0; ok_ && y < box.height(); ++y)
            ok_ = EGifPutLine(gif_, pixels + static_cast<std::size_t>(y) * box.width(),
                              box.width()) == GIF_OK;
    }

    std::string& out_;
    GifFileType* gif_ = nullptr;
    bool ok_ = false;
};

}  // namespace

std::string animationOf(const std::vector<AnimationFrame>& frames) {
    if (frames.empty()) return {};
    const int width = frames.front().screen.width, height = frames.front().screen.height;
    Canvas canvas(width, height);

    // ---- first pass: the distinct frames, their times, and the colours they hold
    std::vector<std::size_t> distinct;
    std::vector<std::uint64_t> ms;
    ColourCounts counts;
    std::vector<Colour> before;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!canvas.draw(frames[i].screen)) return {};
        if (!distinct.empty() && canvas.pixels() == before) {
            ms.back() += frames[i].ms;
            continue;
        }
        distinct.push_back(i);
        ms.push_back(frames[i].ms);
        count(canvas.pixels(), counts);
        before = canvas.pixels();
    }
    before = {};
    const Palette palette(counts);

    // ---- second pass: each frame shown, in the palette's colours, as the box that changed
    std::string gif;
    GifWriter writer(gif, width, height, palette.colours());
    struct Pending {
        Box box;
        std::vector<std::uint8_t> pixels;
        std::uint64_t delay;
    };
    std::optional<Pending> pending;
    std::vector<std::uint8_t> shown, indices(canvas.pixels().size());
    for (const Shown& s : schedule(ms)) {
        if (!canvas.draw(frames[distinct[s.frame]].screen)) return {};
        const std::vector<Colour>& pixels = canvas.pixels();
        for (std::size_t i = 0; i < pixels.size(); ++i)
            indices[i] = palette.indexOf(pixels[i]);
        Box box{0, 0, width, height};
        if (pending) {
            box = changed(shown, indices, width, height);
            if (box.empty()) {  // the same as the frame before, once a short one between is gone
                pending->delay += s.delay;
                continue;
            }
            writer.frame(pending->box, pending->pixels, pending->delay);
        }
        pending = Pending{box, {}, s.delay};
        pending->pixels.reserve(static_cast<std::size_t>(box.width()) *
                                static_cast<std::size_t>(box.height()));
        for (int y = box.top; y < box.bottom; ++y) {
            const auto row = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
            pending->pixels.insert(pending->pixels.end(), row + box.left, row + box.right);
        }
        shown = indices;
    }
    if (pending) writer.frame(pending->box, pending->pixels, pending->delay);
    if (!writer.close()) return {};
    return gif;
}

}  // namespace emu
