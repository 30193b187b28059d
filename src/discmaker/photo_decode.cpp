#include "discmaker/photo_decode.h"

#include "photo_loader.h"

namespace discmaker {

bool IsPhotoFileName(const std::string& name) {
    return IsPhotoName(name);
}

bool DecodePhotoFile(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out,
                     std::string* error) {
    return LoadPhoto(path, mode, out, error);
}

} // namespace discmaker
