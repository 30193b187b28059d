/*
 * Passes both calls straight on to the global photo functions, with results and error outputs
 * untouched.
 */
#include "discmaker/photo_decode.h"

#include "photo/disc_photo.h"
#include "photo/photo_reader.h"

namespace discmaker {

bool IsPhotoFileName(const std::string& name) {
    // Without the leading :: this would call itself forever.
    return ::IsPhotoFileName(name);
}

bool DecodePhotoFile(const std::string& path, vkd::FitMode mode, vkd::RgbImage* out,
                     std::string* error, PhotoFault* fault) {
    return LoadPhotoForDisc(path, mode, out, error, fault);
}

} // namespace discmaker
