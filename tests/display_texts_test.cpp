// The catalogue of texts: every text in each language, with the values it
// is given, and the language chosen from the option, the game's setting and
// the desktop's locale, in that order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <string_view>

#include "display/texts.h"
#include "platform/font.h"

namespace {

using display::Language;
using display::TextId;

constexpr Language Languages[] = {Language::French, Language::English, Language::Dutch};

// The placeholders a text holds ("%1", "%2"...), each once.
std::multiset<char> Placeholders(std::string_view text) {
    std::multiset<char> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text[i + 1]);
    return found;
}

// Every text in every language: not empty, with the French one's values in
// both its forms, and for the screen's texts a shorter form no longer than
// the text and only characters the font draws (any other would show as '?').
TEST(Catalogue, EveryTextHasItsFormsInEachLanguage) {
    for (int k = 0; k < display::TextCount; ++k) {
        const auto id = static_cast<TextId>(k);
        const auto values = Placeholders(display::Say(id, Language::French));
        for (const Language language : Languages) {
            SCOPED_TRACE(std::string(display::TextName(id)) + " " +
                         std::string(display::LanguageName(language)));
            const display::TextForms forms = display::Forms(id, language);
            EXPECT_FALSE(forms.text.empty());
            EXPECT_EQ(Placeholders(forms.text), values) << forms.text;
            EXPECT_EQ(Placeholders(forms.shorter), values) << forms.shorter;
            // The page's own texts are drawn by the browser.
            if (display::TextName(id).starts_with("Page")) continue;
            const auto text = platform::detail::Utf8ToCodePage(forms.text);
            const auto shorter = platform::detail::Utf8ToCodePage(forms.shorter);
            EXPECT_LE(shorter.size(), text.size()) << forms.shorter;
            for (const auto& [codes, utf8] :
                 {std::pair{text, forms.text}, {shorter, forms.shorter}})
                EXPECT_EQ(std::count(codes.begin(), codes.end(), '?'),
                          std::count(utf8.begin(), utf8.end(), '?'))
                    << utf8;
        }
    }
}

TEST(Catalogue, TheCurrentLanguageGivesTheTextsAndFillsTheirValues) {
    {
        const display::LanguageScope english(Language::English);
        EXPECT_EQ(display::Say(TextId::YourMove), "YOUR MOVE");
        EXPECT_EQ(display::Fill(TextId::BestMove, {"32-28", "+0.5"}), "BEST: 32-28  +0.5");
        const display::LanguageScope dutch(Language::Dutch);
        EXPECT_EQ(display::Say(TextId::YourMove), "U BENT AAN ZET");
        EXPECT_EQ(display::Fill(TextId::ReplacePrompt, {"essai"}), " essai vervangen? (J/N)");
    }
    // Back to French at the end of the scopes, the texts unchanged.
    EXPECT_EQ(display::CurrentLanguage(), Language::French);
    EXPECT_EQ(display::Say(TextId::YourMove), "A VOUS DE JOUER");
    EXPECT_EQ(display::Fill(TextId::Clock, {"0", "2", "7"}), "0 h 2 mn 7 s");
    const display::TextForms forms = display::Forms(TextId::HelpQuit);
    EXPECT_EQ(forms.shorter, forms.text);
}

TEST(Catalogue, TheLanguageComesFromTheOptionThenTheSettingThenTheLocale) {
    struct Case {
        display::LanguageSources sources;
        std::optional<Language> language;
    };
    using S = display::LanguageSources;
    const Case cases[] = {
        {S{}, Language::French},
        {S{"en", "nl", "nl_NL", "nl_NL", "nl_NL"}, Language::English},
        {S{"fr", "nl", {}, {}, "en_GB.UTF-8"}, Language::French},
        {S{{}, "nl", "en_US", {}, "en_US"}, Language::Dutch},
        // An empty setting is no setting.
        {S{{}, "", {}, {}, "en_US.UTF-8"}, Language::English},
        {S{{}, {}, "", "nl_BE", "en_US"}, Language::Dutch},
        // The first locale setting given decides, even when it names neither.
        {S{{}, {}, "C.UTF-8", "nl_NL", "en_US"}, Language::French},
        {S{{}, {}, {}, "de_DE", "en_US"}, Language::French},
        {S{{}, {}, {}, {}, "nl"}, Language::Dutch},
        {S{{}, {}, {}, {}, "fr_FR.UTF-8"}, Language::French},
        // A bad name is refused, not passed over.
        {S{"de", "en", {}, {}, {}}, std::nullopt},
        {S{"", "en", {}, {}, {}}, std::nullopt},
        {S{{}, "english", {}, {}, "en_US"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string bad;
        const auto chosen = display::ChooseLanguage(c.sources, &bad);
        EXPECT_EQ(chosen, c.language)
            << c.sources.option.value_or("-") << " " << c.sources.orvandeLang.value_or("-") << " "
            << c.sources.lang.value_or("-");
        if (!c.language) {
            EXPECT_EQ(bad, c.sources.option.value_or(*c.sources.orvandeLang));
        }
    }
}

}  // namespace
