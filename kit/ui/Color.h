// Color: an RGBA colour with components from 0 to 1, plus the named colours screens use.
#pragma once

#include <optional>

namespace kit {

// A plain value of four doubles, built by the static makers and stored as given, with no clamping
// to the range. A default Color equals clear().
struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color rgb255(int r, int g, int b, double a = 1) {
        // Dividing by 255.0 rather than 255 keeps the fraction: 51 becomes 0.2, where integer
        // division would give 0.
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    static Color white(double w, double a = 1) { return {w, w, w, a}; }

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2 / 3.0, 2 / 3.0, 2 / 3.0, 1}; }
    static Color darkGray() { return {1 / 3.0, 1 / 3.0, 1 / 3.0, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }
    // The platform's light text colour: white at 60 percent.
    static Color lightText() { return {1, 1, 1, 0.6}; }
    static Color groupTableViewBackground() { return {0.937, 0.937, 0.957, 1}; }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Compares the components exactly, so near shades differ: rgb255(128, 128, 128) has about
    // 0.502 in each channel and is not equal to gray().
    bool operator==(const Color&) const = default;
};

}  // namespace kit
