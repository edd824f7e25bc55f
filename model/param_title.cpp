/*
 * Turns a patch byte's tree path into a title: the path is split at its slashes, its leading
 * segments become one head, and the rest follow, joined by " > ".
 */
#include "model/param_title.h"

#include "model/param_outline.h"

#include <string_view>
#include <vector>

namespace {

// Starts past the leading slash, so "/P/U" gives "P" and "U"; the last segment runs to the path's
// end.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

} // namespace

std::string ReadableParamName(int byteIndex) {
    const std::string path = ParamPath(byteIndex);
    if (path.empty()) {
        return {};
    }
    // The path reads "/P/U/Partial 1/TVF/...", "/P/L/Common/LFO-2/...", "/P/Common/...".
    const std::vector<std::string> segments = Segments(path);
    // Segment 0 is the root "P", which the default head already covers.
    std::size_t next = 1;
    std::string head = "Patch";
    if (next < segments.size() && (segments[next] == "U" || segments[next] == "L")) {
        head = segments[next] == "U" ? "Upper" : "Lower";
        ++next;
        if (next < segments.size() && segments[next].starts_with("Partial")) {
            head += ' ' + segments[next];
        } else {
            head += " Tone";
        }
        // Skipped in both cases: the head already holds "Partial 1", and "Tone" stands in for
        // "Common".
        ++next;
    } else if (next < segments.size() && segments[next] == "Common") {
        ++next;
    }
    std::string name = head;
    for (; next < segments.size(); ++next) {
        name += " > ";
        name += segments[next];
    }
    return name;
}
