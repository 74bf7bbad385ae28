#pragma once

// The article list's decisions that need no screen: when to offer the way back to the top,
// when to ask for the next page and what a tap on a row does.
namespace ArticleListRules {

inline constexpr double kBackToTopFrom = 1400.0;
inline constexpr double kLoadMoreWithin = 20.0;

inline bool offersBackToTop(double offset)
{
    return offset >= kBackToTopFrom;
}

inline bool wantsNextPage(double maxOffset, double offset, bool loading, bool noMore)
{
    return !loading && !noMore && maxOffset - offset < kLoadMoreWithin;
}

enum class TapAction { Nothing, FocusReader, OpenInReader, ExtractFromLink, OpenAsWebPage };

struct TapFacts {
    bool isShownInReader = false;
    bool wideWindow = false;
    bool favouritedLink = false;
    bool siteOpensAsWebPage = false;
    bool hasContent = false;
};

inline TapAction tapAction(const TapFacts &facts)
{
    if (facts.isShownInReader)
        return facts.wideWindow ? TapAction::Nothing : TapAction::FocusReader;
    if (facts.favouritedLink || facts.siteOpensAsWebPage)
        return TapAction::OpenAsWebPage;
    return facts.hasContent ? TapAction::OpenInReader : TapAction::ExtractFromLink;
}

} // namespace ArticleListRules
