// The forms a run's report can take, and the one way every report refuses
// a run: its message as text, or as a JSON error object.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

enum class OutputFormat : std::uint8_t { Text, Json, Csv, Html };

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusDifferent = 1;
inline constexpr int kStatusError = 8;

// Refuse and VRefuse print the message `format` makes (printf-style) and
// return kStatusError.
// As text the message goes out exactly as formatted, line end or none; in
// JSON it becomes the document {"schema": 1, "error": MESSAGE, "status": 8}.
// Other formats print the text message.
#if defined(__GNUC__)
__attribute__((format(printf, 3, 0)))
#endif
// With `endLine`, a message that does not end with a line end gets one.
int VRefuse(std::FILE* out, OutputFormat outputFormat, const char* format, std::va_list arguments,
            bool endLine = false);

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
inline int Refuse(std::FILE* out, OutputFormat outputFormat, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    int status = VRefuse(out, outputFormat, format, arguments);
    va_end(arguments);
    return status;
}
