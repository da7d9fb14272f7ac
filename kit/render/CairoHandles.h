// CairoHandles: owners of the cairo and pango objects the renderer makes, each freed with its
// library's own call when the owner goes (or is reset), so no path through the drawing code
// leaks one or frees one twice. A handle holds one reference; hand out the raw pointer with
// get() for calls that only borrow it.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace kit {

template <class T, void (*Free)(T*)>
struct FreeWith {
    void operator()(T* object) const {
        if (object)
            Free(object);
    }
};

// GObject-based pango objects drop their reference with g_object_unref.
struct UnrefObject {
    void operator()(void* object) const {
        if (object)
            g_object_unref(object);
    }
};

using CairoSurface =
    std::unique_ptr<cairo_surface_t, FreeWith<cairo_surface_t, cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, FreeWith<cairo_t, cairo_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t,
                    FreeWith<cairo_font_options_t, cairo_font_options_destroy>>;
using PangoContextHandle = std::unique_ptr<PangoContext, UnrefObject>;
using PangoLayoutHandle = std::unique_ptr<PangoLayout, UnrefObject>;
using PangoFontDescriptionHandle =
    std::unique_ptr<PangoFontDescription,
                    FreeWith<PangoFontDescription, pango_font_description_free>>;

}  // namespace kit
