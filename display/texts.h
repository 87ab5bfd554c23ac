// The catalogue of the texts the screens draw, in the language chosen for
// the run: French, English or Dutch.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace display {

enum class Language : std::uint8_t { French, English, Dutch };

enum class TextId : std::uint16_t {
#define ORVANDE_TEXT(id, ...) id,
#include "display/catalogue.def"
#undef ORVANDE_TEXT
};

// A text and its shorter form for the narrower screens (the text itself
// where it needs none).
struct TextForms {
    std::string_view text, shorter;
};

// The language the texts are given in; French until set.
Language CurrentLanguage();
void SetLanguage(Language language);

// "fr", "en" or "nl".
std::optional<Language> LanguageNamed(std::string_view name);
std::string_view LanguageName(Language language);
// The language of a locale setting: "en..." English, "nl..." Dutch, any
// other French.
Language LanguageOfLocale(std::string_view locale);

// The settings the language is chosen from, in their order: the option, the
// game's own variable, then the desktop's (LC_ALL, LC_MESSAGES, LANG: the
// first one set and not empty decides, as for any program).
struct LanguageSources {
    std::optional<std::string_view> option, orvandeLang, lcAll, lcMessages, lang;
};
// The language the sources give; the name of a bad option or ORVANDE_LANG
// value in `bad` and nullopt.
std::optional<Language> ChooseLanguage(const LanguageSources& sources, std::string* bad = nullptr);

// The text in the current language, or in the one given.
std::string_view Say(TextId id);
std::string_view Say(TextId id, Language language);
TextForms Forms(TextId id);
TextForms Forms(TextId id, Language language);
// The text with "%1", "%2"... replaced by the values in their order.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);
std::string Fill(TextId id, std::initializer_list<std::string_view> values);

// How many texts the catalogue holds: the ids run from 0 to TextCount - 1.
namespace detail {
enum class TextCounter : std::uint16_t {
#define ORVANDE_TEXT(id, ...) id,
#include "display/catalogue.def"
#undef ORVANDE_TEXT
    Count
};
}  // namespace detail
constexpr int TextCount = static_cast<int>(detail::TextCounter::Count);
// The name of a text ("YourMove"), for the tools that check or export the
// catalogue.
std::string_view TextName(TextId id);

// The language for a stretch of code (a test), set back at its end.
class LanguageScope {
  public:
    explicit LanguageScope(Language language) : saved(CurrentLanguage()) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(saved); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

  private:
    Language saved;
};

}  // namespace display
