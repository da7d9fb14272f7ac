// Writes the client's icon at the sizes of the desktop's hicolor icon theme:
//
//   campuscard-icon-sizes ICON.png OUT SIZE...
//
// makes OUT/SIZExSIZE/apps/campuscard.png for every SIZE, the icon scaled smoothly to fit.
// Used by the build for the installation (see packaging/CMakeLists.txt).
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Loads the icon once, then draws it on a new square surface for each size. The exit code is 2 for
// bad arguments, 1 for an unreadable icon or a failed write, else 0. A failed write does not stop
// the remaining sizes, but a bad size ends the run, leaving the icons already written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: campuscard-icon-sizes ICON.png OUT SIZE...\n");
        return 2;
    }
    cairo_surface_t* icon = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(icon) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "campuscard-icon-sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    // Doubles, so the scale factors below are not integer divisions: 64 / 512 has to give 0.125,
    // not 0.
    double width = cairo_image_surface_get_width(icon);
    double height = cairo_image_surface_get_height(icon);
    int code = 0;
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "campuscard-icon-sizes: not a size: %s\n", argv[i]);
            return 2;
        }
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path folder = std::filesystem::path(argv[2]) / name / "apps";
        std::error_code ec;
        // With an error_code, a folder that cannot be made does not throw; it shows up as a failed
        // write below.
        std::filesystem::create_directories(folder, ec);
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(out);
        // Each axis has its own factor, so the icon fills the square whatever its shape: 512 by
        // 256 at size 64 scales by 0.125 and 0.25.
        cairo_scale(cr, size / width, size / height);
        cairo_set_source_surface(cr, icon, 0, 0);
        // The filter belongs to the pattern cairo_set_source_surface has just made, so it can only
        // be set after that call.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_destroy(cr);
        std::string file = (folder / "campuscard.png").string();
        if (cairo_surface_write_to_png(out, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "campuscard-icon-sizes: cannot write %s\n", file.c_str());
            code = 1;
        }
        cairo_surface_destroy(out);
    }
    cairo_surface_destroy(icon);
    return code;
}
