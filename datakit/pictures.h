// Pictures of a built installation's globe frames as PNG files, read back through the movie
// reader the program uses: for the documentation and for looking at a build.
#pragma once

#include <filesystem>
#include <string>

namespace datakit {

// Writes day, physical, night, shaded and country-index (in the political colours) pictures of
// the view centred on (0, 0) and of the view over France into `dir`, and a frame of each
// Earth-science globe, of the three-dimensional city, of a time-lapse movie and of a story.
bool WritePictures(const std::filesystem::path& install, const std::filesystem::path& dir, std::string* error);

}  // namespace datakit
