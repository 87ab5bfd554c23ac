// The catalogue's table and the choice of the language.
#include "display/texts.h"

#include <array>

namespace display {

namespace {

struct Entry {
    std::string_view name;
    std::array<TextForms, 3> forms;
};

// TextId is built from the same catalogue.def, so the row of a text is its id and Forms can index
// without a search. The three pairs in a row must stand in the order of Language, as that value
// picks the column.
constexpr std::array<Entry, TextCount> Catalogue{{
#define ORVANDE_TEXT(id, fr, frShort, en, enShort, nl, nlShort) \
    {#id, {{{fr, frShort}, {en, enShort}, {nl, nlShort}}}},
#include "display/catalogue.def"
#undef ORVANDE_TEXT
}};

Language Current = Language::French;

// Makes a variable that is set but empty count as one that is not set.
std::optional<std::string_view> Set(std::optional<std::string_view> value) {
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

Language CurrentLanguage() { return Current; }
void SetLanguage(Language language) { Current = language; }

std::optional<Language> LanguageNamed(std::string_view name) {
    if (name == "fr") return Language::French;
    if (name == "en") return Language::English;
    if (name == "nl") return Language::Dutch;
    return std::nullopt;
}

std::string_view LanguageName(Language language) {
    switch (language) {
        case Language::English: return "en";
        case Language::Dutch: return "nl";
        case Language::French: break;
    }
    return "fr";
}

Language LanguageOfLocale(std::string_view locale) {
    if (locale.starts_with("en")) return Language::English;
    if (locale.starts_with("nl")) return Language::Dutch;
    return Language::French;
}

std::optional<Language> ChooseLanguage(const LanguageSources& sources, std::string* bad) {
    // The option does not go through Set: an empty option is a bad name, while an empty
    // ORVANDE_LANG is passed over. The first one present decides alone, so a bad option is never
    // made good by a valid variable.
    for (const auto& named : {sources.option, Set(sources.orvandeLang)}) {
        if (!named) continue;
        if (const auto language = LanguageNamed(*named)) return language;
        if (bad) *bad = *named;
        return std::nullopt;
    }
    for (const auto& locale : {sources.lcAll, sources.lcMessages, sources.lang})
        if (Set(locale)) return LanguageOfLocale(*locale);
    return Language::French;
}

TextForms Forms(TextId id, Language language) {
    TextForms forms =
        Catalogue[static_cast<std::size_t>(id)].forms[static_cast<std::size_t>(language)];
    if (forms.shorter.empty()) forms.shorter = forms.text;
    return forms;
}

TextForms Forms(TextId id) { return Forms(id, Current); }
std::string_view Say(TextId id, Language language) { return Forms(id, language).text; }
std::string_view Say(TextId id) { return Forms(id).text; }

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%1" gives k = 0. "%0" gives -1, which wraps to a huge unsigned number, and "%3" with
        // two values gives 2; neither is below the count, so both stay in the text as written.
        const std::size_t k = i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : 9;
        if (text[i] == '%' && k < values.size()) {
            // The value goes straight to the output and is not scanned again, so a "%1" inside a
            // value stays as it is.
            out += values.begin()[k];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Fill(TextId id, std::initializer_list<std::string_view> values) {
    return Fill(Say(id), values);
}

std::string_view TextName(TextId id) { return Catalogue[static_cast<std::size_t>(id)].name; }

}  // namespace display
