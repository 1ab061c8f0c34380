// The formats a picture file is written in, known by the file name's ending.
#pragma once

#include <string_view>

namespace tavrin::ui {

enum class PictureFormat { PICTURE_PNG, PICTURE_SVG, PICTURE_UNKNOWN };

// By the file name's ending, compared ignoring ASCII case: .png or .svg; anything else unknown.
inline PictureFormat PictureFormatOfName(std::string_view fileName) {
    auto endsWith = [fileName](std::string_view ending) {
        if (fileName.size() < ending.size()) return false;
        for (size_t i = 0; i < ending.size(); ++i) {
            char c = fileName[fileName.size() - ending.size() + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != ending[i]) return false;
        }
        return true;
    };
    if (endsWith(".png")) return PictureFormat::PICTURE_PNG;
    if (endsWith(".svg")) return PictureFormat::PICTURE_SVG;
    return PictureFormat::PICTURE_UNKNOWN;
}

}  // namespace tavrin::ui
