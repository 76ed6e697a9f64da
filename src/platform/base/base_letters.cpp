/*
 * Replaces characters by means of two constant tables, with no state between calls. One lookup
 * takes a single character and searches a sorted table for the one or two characters to write
 * instead. The other takes a letter with the combining mark after it and scans a short list for
 * the Croatian letter they make. Neither calls the other, so for decomposed text the pair has to
 * be tried before the mark is dropped: s and U+030C would otherwise end as a plain s. A miss is an
 * ordinary result, an empty view or 0, and leaves the choice to the caller.
 */
#include "platform/base/base_letters.h"

#include <algorithm>
#include <iterator>

namespace kalendici::platform {

namespace {

// One row of the table below. It holds a view of a string literal, so the table owns no memory and
// is built at compile time. Č, Ć, Đ, Š and Ž have no row in either case, because a row would strip
// them of their marks: the table steps from ċ (U+010B) straight to Ď (U+010E).
struct BaseLetters {
    // The search key. Rows must ascend by code point without duplicates: a row out of order can
    // hide itself or others from the binary search, and the table would still compile. Looks are
    // no guide to the place of a new row: ẞ (U+1E9E) stands just before the Vietnamese letters,
    // far from ß (U+00DF).
    char32_t character;
    // Must not be empty, since an empty view is how a miss is reported. It need not be ASCII
    // either: the digraph ǆ (U+01C6) gives d and ž, so a caller that stores 7-bit text still has
    // to encode the ž.
    std::u32string_view letters;
};

// Ordered by character. The letters with marks of Latin-1, Latin Extended-A, the Romanian
// letters with a comma below and Latin Extended Additional (Vietnamese) lose their marks, as
// Unicode decomposes them; the letters that decompose into none (ß, æ, ø, ł, đ's relatives, the
// thorn) and the digraphs of Croatian and Serbian Latin are spelt out; the spaces, dashes and
// quotation marks of typography become ASCII's.
constexpr BaseLetters kBaseLetters[] = {
    {U'\u00A0', U" "}, {U'À', U"A"},       {U'Á', U"A"},       {U'Â', U"A"},       {U'Ã', U"A"},
    {U'Ä', U"A"},      {U'Å', U"A"},       {U'Æ', U"AE"},      {U'Ç', U"C"},       {U'È', U"E"},
    {U'É', U"E"},      {U'Ê', U"E"},       {U'Ë', U"E"},       {U'Ì', U"I"},       {U'Í', U"I"},
    {U'Î', U"I"},      {U'Ï', U"I"},       {U'Ð', U"D"},       {U'Ñ', U"N"},       {U'Ò', U"O"},
    {U'Ó', U"O"},      {U'Ô', U"O"},       {U'Õ', U"O"},       {U'Ö', U"O"},       {U'Ø', U"O"},
    {U'Ù', U"U"},      {U'Ú', U"U"},       {U'Û', U"U"},       {U'Ü', U"U"},       {U'Ý', U"Y"},
    {U'Þ', U"Th"},     {U'ß', U"ss"},      {U'à', U"a"},       {U'á', U"a"},       {U'â', U"a"},
    {U'ã', U"a"},      {U'ä', U"a"},       {U'å', U"a"},       {U'æ', U"ae"},      {U'ç', U"c"},
    {U'è', U"e"},      {U'é', U"e"},       {U'ê', U"e"},       {U'ë', U"e"},       {U'ì', U"i"},
    {U'í', U"i"},      {U'î', U"i"},       {U'ï', U"i"},       {U'ð', U"d"},       {U'ñ', U"n"},
    {U'ò', U"o"},      {U'ó', U"o"},       {U'ô', U"o"},       {U'õ', U"o"},       {U'ö', U"o"},
    {U'ø', U"o"},      {U'ù', U"u"},       {U'ú', U"u"},       {U'û', U"u"},       {U'ü', U"u"},
    {U'ý', U"y"},      {U'þ', U"th"},      {U'ÿ', U"y"},       {U'Ā', U"A"},       {U'ā', U"a"},
    {U'Ă', U"A"},      {U'ă', U"a"},       {U'Ą', U"A"},       {U'ą', U"a"},       {U'Ĉ', U"C"},
    {U'ĉ', U"c"},      {U'Ċ', U"C"},       {U'ċ', U"c"},       {U'Ď', U"D"},       {U'ď', U"d"},
    {U'Ē', U"E"},      {U'ē', U"e"},       {U'Ĕ', U"E"},       {U'ĕ', U"e"},       {U'Ė', U"E"},
    {U'ė', U"e"},      {U'Ę', U"E"},       {U'ę', U"e"},       {U'Ě', U"E"},       {U'ě', U"e"},
    {U'Ĝ', U"G"},      {U'ĝ', U"g"},       {U'Ğ', U"G"},       {U'ğ', U"g"},       {U'Ġ', U"G"},
    {U'ġ', U"g"},      {U'Ģ', U"G"},       {U'ģ', U"g"},       {U'Ĥ', U"H"},       {U'ĥ', U"h"},
    {U'Ħ', U"H"},      {U'ħ', U"h"},       {U'Ĩ', U"I"},       {U'ĩ', U"i"},       {U'Ī', U"I"},
    {U'ī', U"i"},      {U'Ĭ', U"I"},       {U'ĭ', U"i"},       {U'Į', U"I"},       {U'į', U"i"},
    {U'İ', U"I"},      {U'ı', U"i"},       {U'Ĳ', U"IJ"},      {U'ĳ', U"ij"},      {U'Ĵ', U"J"},
    {U'ĵ', U"j"},      {U'Ķ', U"K"},       {U'ķ', U"k"},       {U'ĸ', U"k"},       {U'Ĺ', U"L"},
    {U'ĺ', U"l"},      {U'Ļ', U"L"},       {U'ļ', U"l"},       {U'Ľ', U"L"},       {U'ľ', U"l"},
    {U'Ŀ', U"L"},      {U'ŀ', U"l"},       {U'Ł', U"L"},       {U'ł', U"l"},       {U'Ń', U"N"},
    {U'ń', U"n"},      {U'Ņ', U"N"},       {U'ņ', U"n"},       {U'Ň', U"N"},       {U'ň', U"n"},
    {U'ŉ', U"n"},      {U'Ŋ', U"N"},       {U'ŋ', U"n"},       {U'Ō', U"O"},       {U'ō', U"o"},
    {U'Ŏ', U"O"},      {U'ŏ', U"o"},       {U'Ő', U"O"},       {U'ő', U"o"},       {U'Œ', U"OE"},
    {U'œ', U"oe"},     {U'Ŕ', U"R"},       {U'ŕ', U"r"},       {U'Ŗ', U"R"},       {U'ŗ', U"r"},
    {U'Ř', U"R"},      {U'ř', U"r"},       {U'Ś', U"S"},       {U'ś', U"s"},       {U'Ŝ', U"S"},
    {U'ŝ', U"s"},      {U'Ş', U"S"},       {U'ş', U"s"},       {U'Ţ', U"T"},       {U'ţ', U"t"},
    {U'Ť', U"T"},      {U'ť', U"t"},       {U'Ŧ', U"T"},       {U'ŧ', U"t"},       {U'Ũ', U"U"},
    {U'ũ', U"u"},      {U'Ū', U"U"},       {U'ū', U"u"},       {U'Ŭ', U"U"},       {U'ŭ', U"u"},
    {U'Ů', U"U"},      {U'ů', U"u"},       {U'Ű', U"U"},       {U'ű', U"u"},       {U'Ų', U"U"},
    {U'ų', U"u"},      {U'Ŵ', U"W"},       {U'ŵ', U"w"},       {U'Ŷ', U"Y"},       {U'ŷ', U"y"},
    {U'Ÿ', U"Y"},      {U'Ź', U"Z"},       {U'ź', U"z"},       {U'Ż', U"Z"},       {U'ż', U"z"},
    {U'ſ', U"s"},      {U'Ǆ', U"DŽ"},      {U'ǅ', U"Dž"},      {U'ǆ', U"dž"},      {U'Ǉ', U"LJ"},
    {U'ǈ', U"Lj"},     {U'ǉ', U"lj"},      {U'Ǌ', U"NJ"},      {U'ǋ', U"Nj"},      {U'ǌ', U"nj"},
    {U'Ș', U"S"},      {U'ș', U"s"},       {U'Ț', U"T"},       {U'ț', U"t"},       {U'\u02BC', U"'"},
    {U'Ḁ', U"A"},      {U'ḁ', U"a"},       {U'Ḃ', U"B"},       {U'ḃ', U"b"},       {U'Ḅ', U"B"},
    {U'ḅ', U"b"},      {U'Ḇ', U"B"},       {U'ḇ', U"b"},       {U'Ḉ', U"C"},       {U'ḉ', U"c"},
    {U'Ḋ', U"D"},      {U'ḋ', U"d"},       {U'Ḍ', U"D"},       {U'ḍ', U"d"},       {U'Ḏ', U"D"},
    {U'ḏ', U"d"},      {U'Ḑ', U"D"},       {U'ḑ', U"d"},       {U'Ḓ', U"D"},       {U'ḓ', U"d"},
    {U'Ḕ', U"E"},      {U'ḕ', U"e"},       {U'Ḗ', U"E"},       {U'ḗ', U"e"},       {U'Ḙ', U"E"},
    {U'ḙ', U"e"},      {U'Ḛ', U"E"},       {U'ḛ', U"e"},       {U'Ḝ', U"E"},       {U'ḝ', U"e"},
    {U'Ḟ', U"F"},      {U'ḟ', U"f"},       {U'Ḡ', U"G"},       {U'ḡ', U"g"},       {U'Ḣ', U"H"},
    {U'ḣ', U"h"},      {U'Ḥ', U"H"},       {U'ḥ', U"h"},       {U'Ḧ', U"H"},       {U'ḧ', U"h"},
    {U'Ḩ', U"H"},      {U'ḩ', U"h"},       {U'Ḫ', U"H"},       {U'ḫ', U"h"},       {U'Ḭ', U"I"},
    {U'ḭ', U"i"},      {U'Ḯ', U"I"},       {U'ḯ', U"i"},       {U'Ḱ', U"K"},       {U'ḱ', U"k"},
    {U'Ḳ', U"K"},      {U'ḳ', U"k"},       {U'Ḵ', U"K"},       {U'ḵ', U"k"},       {U'Ḷ', U"L"},
    {U'ḷ', U"l"},      {U'Ḹ', U"L"},       {U'ḹ', U"l"},       {U'Ḻ', U"L"},       {U'ḻ', U"l"},
    {U'Ḽ', U"L"},      {U'ḽ', U"l"},       {U'Ḿ', U"M"},       {U'ḿ', U"m"},       {U'Ṁ', U"M"},
    {U'ṁ', U"m"},      {U'Ṃ', U"M"},       {U'ṃ', U"m"},       {U'Ṅ', U"N"},       {U'ṅ', U"n"},
    {U'Ṇ', U"N"},      {U'ṇ', U"n"},       {U'Ṉ', U"N"},       {U'ṉ', U"n"},       {U'Ṋ', U"N"},
    {U'ṋ', U"n"},      {U'Ṍ', U"O"},       {U'ṍ', U"o"},       {U'Ṏ', U"O"},       {U'ṏ', U"o"},
    {U'Ṑ', U"O"},      {U'ṑ', U"o"},       {U'Ṓ', U"O"},       {U'ṓ', U"o"},       {U'Ṕ', U"P"},
    {U'ṕ', U"p"},      {U'Ṗ', U"P"},       {U'ṗ', U"p"},       {U'Ṙ', U"R"},       {U'ṙ', U"r"},
    {U'Ṛ', U"R"},      {U'ṛ', U"r"},       {U'Ṝ', U"R"},       {U'ṝ', U"r"},       {U'Ṟ', U"R"},
    {U'ṟ', U"r"},      {U'Ṡ', U"S"},       {U'ṡ', U"s"},       {U'Ṣ', U"S"},       {U'ṣ', U"s"},
    {U'Ṥ', U"S"},      {U'ṥ', U"s"},       {U'Ṧ', U"S"},       {U'ṧ', U"s"},       {U'Ṩ', U"S"},
    {U'ṩ', U"s"},      {U'Ṫ', U"T"},       {U'ṫ', U"t"},       {U'Ṭ', U"T"},       {U'ṭ', U"t"},
    {U'Ṯ', U"T"},      {U'ṯ', U"t"},       {U'Ṱ', U"T"},       {U'ṱ', U"t"},       {U'Ṳ', U"U"},
    {U'ṳ', U"u"},      {U'Ṵ', U"U"},       {U'ṵ', U"u"},       {U'Ṷ', U"U"},       {U'ṷ', U"u"},
    {U'Ṹ', U"U"},      {U'ṹ', U"u"},       {U'Ṻ', U"U"},       {U'ṻ', U"u"},       {U'Ṽ', U"V"},
    {U'ṽ', U"v"},      {U'Ṿ', U"V"},       {U'ṿ', U"v"},       {U'Ẁ', U"W"},       {U'ẁ', U"w"},
    {U'Ẃ', U"W"},      {U'ẃ', U"w"},       {U'Ẅ', U"W"},       {U'ẅ', U"w"},       {U'Ẇ', U"W"},
    {U'ẇ', U"w"},      {U'Ẉ', U"W"},       {U'ẉ', U"w"},       {U'Ẋ', U"X"},       {U'ẋ', U"x"},
    {U'Ẍ', U"X"},      {U'ẍ', U"x"},       {U'Ẏ', U"Y"},       {U'ẏ', U"y"},       {U'Ẑ', U"Z"},
    {U'ẑ', U"z"},      {U'Ẓ', U"Z"},       {U'ẓ', U"z"},       {U'Ẕ', U"Z"},       {U'ẕ', U"z"},
    {U'ẖ', U"h"},      {U'ẗ', U"t"},       {U'ẘ', U"w"},       {U'ẙ', U"y"},       {U'ẞ', U"SS"},
    {U'Ạ', U"A"},      {U'ạ', U"a"},       {U'Ả', U"A"},       {U'ả', U"a"},       {U'Ấ', U"A"},
    {U'ấ', U"a"},      {U'Ầ', U"A"},       {U'ầ', U"a"},       {U'Ẩ', U"A"},       {U'ẩ', U"a"},
    {U'Ẫ', U"A"},      {U'ẫ', U"a"},       {U'Ậ', U"A"},       {U'ậ', U"a"},       {U'Ắ', U"A"},
    {U'ắ', U"a"},      {U'Ằ', U"A"},       {U'ằ', U"a"},       {U'Ẳ', U"A"},       {U'ẳ', U"a"},
    {U'Ẵ', U"A"},      {U'ẵ', U"a"},       {U'Ặ', U"A"},       {U'ặ', U"a"},       {U'Ẹ', U"E"},
    {U'ẹ', U"e"},      {U'Ẻ', U"E"},       {U'ẻ', U"e"},       {U'Ẽ', U"E"},       {U'ẽ', U"e"},
    {U'Ế', U"E"},      {U'ế', U"e"},       {U'Ề', U"E"},       {U'ề', U"e"},       {U'Ể', U"E"},
    {U'ể', U"e"},      {U'Ễ', U"E"},       {U'ễ', U"e"},       {U'Ệ', U"E"},       {U'ệ', U"e"},
    {U'Ỉ', U"I"},      {U'ỉ', U"i"},       {U'Ị', U"I"},       {U'ị', U"i"},       {U'Ọ', U"O"},
    {U'ọ', U"o"},      {U'Ỏ', U"O"},       {U'ỏ', U"o"},       {U'Ố', U"O"},       {U'ố', U"o"},
    {U'Ồ', U"O"},      {U'ồ', U"o"},       {U'Ổ', U"O"},       {U'ổ', U"o"},       {U'Ỗ', U"O"},
    {U'ỗ', U"o"},      {U'Ộ', U"O"},       {U'ộ', U"o"},       {U'Ớ', U"O"},       {U'ớ', U"o"},
    {U'Ờ', U"O"},      {U'ờ', U"o"},       {U'Ở', U"O"},       {U'ở', U"o"},       {U'Ỡ', U"O"},
    {U'ỡ', U"o"},      {U'Ợ', U"O"},       {U'ợ', U"o"},       {U'Ụ', U"U"},       {U'ụ', U"u"},
    {U'Ủ', U"U"},      {U'ủ', U"u"},       {U'Ứ', U"U"},       {U'ứ', U"u"},       {U'Ừ', U"U"},
    {U'ừ', U"u"},      {U'Ử', U"U"},       {U'ử', U"u"},       {U'Ữ', U"U"},       {U'ữ', U"u"},
    {U'Ự', U"U"},      {U'ự', U"u"},       {U'Ỳ', U"Y"},       {U'ỳ', U"y"},       {U'Ỵ', U"Y"},
    {U'ỵ', U"y"},      {U'Ỷ', U"Y"},       {U'ỷ', U"y"},       {U'Ỹ', U"Y"},       {U'ỹ', U"y"},
    {U'\u2000', U" "}, {U'\u2001', U" "},  {U'\u2002', U" "},  {U'\u2003', U" "},  {U'\u2004', U" "},
    {U'\u2005', U" "}, {U'\u2006', U" "},  {U'\u2007', U" "},  {U'\u2008', U" "},  {U'\u2009', U" "},
    {U'\u200A', U" "}, {U'\u2010', U"-"},  {U'\u2011', U"-"},  {U'\u2012', U"-"},  {U'\u2013', U"-"},
    {U'\u2014', U"-"}, {U'\u2015', U"-"},  {U'\u2018', U"'"},  {U'\u2019', U"'"},  {U'\u201A', U"'"},
    {U'\u201B', U"'"}, {U'\u201C', U"\""}, {U'\u201D', U"\""}, {U'\u201E', U"\""}, {U'\u201F', U"\""},
    {U'\u202F', U" "}, {U'\u2032', U"'"},
};

// A Croatian letter written as its base letter and a combining mark, as macOS keeps names.
struct ComposedLetter {
    // A plain ASCII letter. Capital and small have separate rows because the comparison is exact
    // and folds no case.
    char32_t letter;
    char32_t mark;
    // The single code point for the pair. It must not be 0, which the lookup returns for no match.
    char32_t composed;
};
// The combining caron, which attaches to the letter before it. The spacing caron U+02C7 is another
// character and matches nothing here.
constexpr char32_t kCaron = 0x30C;
// The combining acute, likewise distinct from the spacing accent U+00B4.
constexpr char32_t kAcute = 0x301;
// Four letters in two cases. Đ and đ are absent because Unicode defines no decomposition for their
// stroke, so they arrive as one code point even in decomposed text. C and c appear with both
// marks, which is why the letter alone does not decide: c with the caron is č, with the acute ć.
constexpr ComposedLetter kComposedLetters[] = {
    {U'S', kCaron, U'Š'}, {U's', kCaron, U'š'}, {U'Z', kCaron, U'Ž'}, {U'z', kCaron, U'ž'},
    {U'C', kCaron, U'Č'}, {U'c', kCaron, U'č'}, {U'C', kAcute, U'Ć'}, {U'c', kAcute, U'ć'},
};

}  // namespace

// Finds the row by binary search, so the cost grows with the logarithm of the table's size. For é
// (U+00E9) the search stops at its own row and gives "e"; for ß it gives "ss". The returned view
// points at a string literal, so it stays valid for the whole run and needs no copy.
std::u32string_view base_letters_of(char32_t character) {
    const auto found =
        std::lower_bound(std::begin(kBaseLetters), std::end(kBaseLetters), character,
                         [](const BaseLetters& entry, char32_t wanted) { return entry.character < wanted; });
    // The search gives the place where the character would stand, not proof that it is there, so
    // the row is compared as well. č (U+010D) lands on Ď (U+010E) and A (U+0041) on the first row
    // (U+00A0), and both give an empty view. The euro sign (U+20AC) lies beyond the last row
    // (U+2032) and lands on the end, which must be tested first because there is no row to read
    // there.
    if (found == std::end(kBaseLetters) || found->character != character) return {};
    return found->letters;
}

// Both the letter and the mark must match a row. s with U+030C gives š, but s with U+0301 gives 0,
// as ś is not Croatian, and the caller still has both characters to deal with. A letter that is
// already composed matches no row, whatever mark follows it.
char32_t croatian_letter_of(char32_t letter, char32_t mark) {
    for (const ComposedLetter& composed : kComposedLetters)
        if (composed.letter == letter && composed.mark == mark) return composed.composed;
    return 0;
}

}  // namespace kalendici::platform
