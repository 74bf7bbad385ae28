/*
 * Keeps the pointer to the speech playlist, null until one is set.
 */
#include "store/ops/article_views.h"

namespace {
TTSPlaylist *g_playlist = nullptr;
}

TTSPlaylist *TTSPlaylist::instance()
{
    return g_playlist;
}

void TTSPlaylist::setInstance(TTSPlaylist *playlist)
{
    g_playlist = playlist;
}
