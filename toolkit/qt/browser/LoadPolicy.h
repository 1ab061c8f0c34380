// What the WebEngine view of a help page may load: the pages and resources of the one site it
// was sent to, and the program's own page, nothing else.
#pragma once

#include <QString>
#include <QUrl>

namespace tavrin::ui {

// site: the address the view was first sent to (its scheme, host and port are the site),
// empty while it shows only html of the program's own. request: a page or any resource a page
// names. Answers true only for http(s) of that site, and for the inline data of the
// program's own page; never a local file (but the one file a view was sent to), another host,
// another scheme or another port.
inline bool MayLoad(const QUrl& site, const QUrl& request) {
    const QString scheme = request.scheme().toLower();
    if (scheme == QLatin1String("data") || (scheme == QLatin1String("about") && request.path() == QLatin1String("blank"))) {
        return true;
    }
    if (site.isEmpty() || !site.isValid() || !request.isValid()) return false;
    // A view sent to a file of the program's choosing shows that file and nothing beside it.
    if (site.isLocalFile()) return request.isLocalFile() && request.toLocalFile() == site.toLocalFile();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return false;
    return scheme == site.scheme().toLower() && request.host().compare(site.host(), Qt::CaseInsensitive) == 0 &&
           request.port(scheme == QLatin1String("https") ? 443 : 80) ==
               site.port(site.scheme().toLower() == QLatin1String("https") ? 443 : 80) &&
           request.userInfo().isEmpty();
}

}  // namespace tavrin::ui
