#pragma once
// The hidden rich edit converter, borrowed to turn a text or RTF file into
// plain text.

#include "AnsiStrings.h"
#include "RichEdit.h"
#include "RichEditStrings.h"

#include <functional>
#include <string>

// The converter is shared with printing and the exports: whatever happens
// while it converts, it ends empty, in plain-text mode and wrapping.
class TConverterUse {
public:
    explicit TConverterUse(TQRichEdit& rich) : rich_(rich) {}
    ~TConverterUse()
    {
        try {
            rich_.SetPlainText(true);
            rich_.Clear();
            rich_.SetWordWrap(true);
        } catch (...) {
            // Cleaning up after a failed load must not hide its error.
        }
    }
    TConverterUse(const TConverterUse&) = delete;
    TConverterUse& operator=(const TConverterUse&) = delete;

    // The file's whole text, its format chosen by its extension; each block
    // read is told to onBlock with its size.
    std::string PlainTextOf(const std::string& path, std::function<void(int bytes)> onBlock = {})
    {
        // A text file loads as plain text in either mode, so it needs no
        // second pass through the plain-text mode: a pass costs as much as
        // the load (seconds for a few megabytes under Wine).
        const bool textFile = LowerCase(ExtractFileExt(path)) == ".txt";
        if (!textFile)
            rich_.SetPlainText(false);
        rich_.SetWordWrap(false);
        {
            // The control takes a line far longer than any paragraph in time
            // growing faster than its length, wrapping or not: the load cuts
            // such lines into pieces (RichEditStrings.h).
            const TStreamInWatch told(rich_.Lines(), std::move(onBlock));
            rich_.Lines().LoadFromFile(path);
        }
        rich_.SetPlainText(true);
        return rich_.Text();
    }

private:
    TQRichEdit& rich_;
};
