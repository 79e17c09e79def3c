// Text conversion and layout helpers over NUL-terminated byte texts: the program's data texts are
// Macintosh Roman and become Windows ANSI when loaded; names sort with their accents folded away;
// texts are wrapped at a width in characters, cut with "..." to a width in pixels, and their line
// ends tidied. Nothing here allocates or reports an error. Every function that writes into a
// caller's buffer takes that buffer's size and never writes past it.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/types.h"

unsigned char MacToAnsiChar(unsigned char c);
// Converts `length` bytes in place and drops every result byte that is 0, moving the following
// bytes down; writes no terminator (the bytes behind the shortened run keep their old values).
// Answers the new length.
size_t MacToAnsiBuffer(char* buffer, size_t length);
void MacToAnsiString(char* text);
// Copies source into destination (at most destinationSize - 1 bytes, always terminated), then
// converts the copy.
void CopyMacToAnsi(const char* source, char* destination, size_t destinationSize);
// 1 when the text holds no CR-LF and no LF-CR pair.
int IsMacText(const char* text);
// Converts a Mac text in place (a text with CR-LF or LF-CR pairs is taken as Windows text already);
// answers its length, 0 for a null text.
size_t ConvertIfMacText(char* text);

// Copies source into destination with accents folded away (bounded and terminated).
void FoldAccents(const char* source, char* destination, size_t destinationSize);
// The sorted-insert rule of the list boxes: strcmp of the two names with their accents folded.
int CompareFolded(const char* a, const char* b);

// Copies source, skipping every CR that follows a copied CR and every LF that follows a copied
// LF; answers the number of bytes copied (terminator not counted).
size_t CollapseRepeatedLineEnds(char* destination, size_t destinationSize, const char* source);
// Rewrites alternating CR/LF runs as one CR and lone LFs as CR; answers 0.
int LineEndsToCR(char* text);

// Breaks the text in place with CR at blanks so that lines are at most width + 1 characters unless
// a word is longer; answers the number of lines.
int WrapTextAtWidth(char* text, int width);

// Cuts the text until it fits `width` pixels in the device context's font, ending it in "...".
// `bufferSize` is the size of the text's buffer; the cut text always fits it.
void TruncateWithEllipsis(HDC dc, char* text, int width, size_t bufferSize);
// The same over any measure (answers a text's width in pixels).
void TruncateWithEllipsisMeasured(char* text, int width, size_t bufferSize,
                                  const std::function<long(const char* text, int length)>& measure);
