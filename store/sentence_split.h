// Cutting a poem text (code page 936) into its five- and seven-character sentences.
#pragma once

#include "store/poem_record.h"

#include <string_view>

// True for the six one-byte sentence marks ! , . : ; ? (the poem panel ends a line after
// them; the splitter also breaks at white space).
bool IsAsciiSentenceMark(unsigned char b);

// True for the fifteen two-byte characters that end a clause.
bool IsSentenceBreak(unsigned char lead, unsigned char trail);

// Appends the sentences of Text to Sentences (passed in empty) and sets Count to their number.
void SplitSentences(std::string_view Text, TStrArray& Sentences, int& Count);
// The same into a record's packed list.
void SplitSentences(std::string_view Text, TSentenceList& Sentences, int& Count);
