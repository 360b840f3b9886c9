// The one way a run is refused, whatever the report's output format.
#include <cstdarg>
#include <string>

#include "output/json_writer.h"
#include "output/output_format.h"

// Formats into a string sized by a first measuring pass. Text output gets the bare message, and
// JSON gets an object with schema, error and status. Either way the run ends with kStatusError.
int VRefuse(std::FILE* out, OutputFormat outputFormat, const char* format, std::va_list arguments, bool endLine) {
    std::va_list copy;
    // The copy is spent on measuring, because a va_list can be walked only once and the real
    // formatting below needs `arguments` untouched.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // One more than the length leaves vsnprintf room for its terminating NUL, which std::string
    // holds past size().
    if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, arguments);
    // With endLine, a message ends in exactly one line feed, and an empty one becomes "\n".
    if (endLine && (message.empty() || message.back() != '\n')) message += '\n';
    if (outputFormat != OutputFormat::Json) {
        std::fwrite(message.data(), 1, message.size(), out);
        return kStatusError;
    }
    JsonWriter json(out);
    json.BeginObject();
    json.Key("schema");
    json.Number(1);
    json.Key("error");
    json.Name(message.c_str());
    json.Key("status");
    json.Number(kStatusError);
    json.EndObject();
    json.Finish();
    return kStatusError;
}
