// Pictures read back for the tests: a pixel's colour, and a PNG file read with cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "game/screen.h"

// Decodes a PNG held in a string into a cairo image surface and hands out its pixels as plain red,
// green and blue. The constructor has cairo pull the bytes through read(), which moves offset_
// along png_. A failed decode throws nothing and shows in valid(), so ask that before at() or
// countOther(), which check neither the surface nor their coordinates.
struct Pixel {
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Pixel& p) {
        return os << '(' << p.r << ", " << p.g << ", " << p.b << ')';
    }
};

// Bits above the low 24 are dropped, so 0xffff3333 gives (255, 51, 51).
inline Pixel pixelOf(std::uint32_t rgb) {
    return Pixel{static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                 static_cast<int>(rgb & 0xff)};
}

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
        // Rows lie a stride apart, which may be more than width * 4 bytes.
        const unsigned char* row =
            cairo_image_surface_get_data(surface_.get()) +
            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
        std::uint32_t argb = 0;
        // A pixel is one 32-bit word in native byte order, so copying it whole keeps red in bits
        // 16 to 23 on any machine.
        std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return pixelOf(argb);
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
        // cairo needs exactly `length` bytes, so data that ends early is an error, not a short
        // read.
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

inline constexpr Pixel titleRed{255, 51, 51}, white{255, 255, 255}, black{0, 0, 0};
inline constexpr Pixel backdrop{emu::backdrop.r, emu::backdrop.g, emu::backdrop.b};
