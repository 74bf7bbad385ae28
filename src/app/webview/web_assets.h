#pragma once

#include <QString>

// The pages and scripts the app runs in its web views, installed beside the program in
// data/app_assets (the build puts them there).
namespace WebAssets {
// Executable folder, "data", the installed asset folder, "assets", then the rest of an
// "assets/…" URL split at "/"; any other URL unchanged.
QString mapUrl(const QString &url);
bool isAssetUrl(const QString &url);
QString installedRoot();
// Tests point it at the build's folder; empty restores the one beside the program.
void setRootOverride(const QString &root);
} // namespace WebAssets
