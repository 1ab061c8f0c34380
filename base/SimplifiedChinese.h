// Traditional characters a birth line may be written in, read as their simplified forms: the
// words the line's reader knows (農曆, 閏, 點, 時, 號, 臘, 週, 民國) and the characters of the
// place names (臺北, 澳門, 廣東).
#pragma once

namespace tavrin {

// The simplified form of a traditional character the table knows; any other unit unchanged.
char16_t SimplifiedUnit(char16_t c);

}  // namespace tavrin
