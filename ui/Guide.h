// The user's guide in Czech ("Návod"): docs/navod.md, made into an HTML page at build time and
// kept inside the program as a resource, so F1 opens it wherever the program runs from:
// installed, from a portable folder, or as a lone copy of the executable. Opening it writes the
// page into the user's cache folder and hands that file to the desktop's viewer.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace kavos {

// Opens a URL in the desktop's viewer for it; false when none took it.
using UrlOpener = std::function<bool(const QUrl& url)>;
bool OpenInDesktopViewer(const QUrl& url);

// The guide's page, as the program holds it.
QByteArray GuidePage();

// Where the guide is written to be opened: navod.html in the program's folder of the user's
// cache (on Linux $XDG_CACHE_HOME/kavos-client/, ~/.cache/kavos-client/ without it).
QString GuideFile();

// Writes the guide to `file` (its folder made when missing), unless it holds the page already,
// and opens it with `open`. Throws std::runtime_error, in Czech and naming the file, when the
// file cannot be written or no viewer takes it.
void OpenGuide(const QString& file, const UrlOpener& open);

}  // namespace kavos
