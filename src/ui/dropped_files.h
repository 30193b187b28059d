// What a drop from the desktop's file manager carries: a text/uri-list of
// file URLs. Local files become native paths; any other address is handed
// on as it is written, so that the message that refuses it can name it.
#pragma once

#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

inline std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        files.push_back(url.isLocalFile() ? url.toLocalFile().toStdString()
                                          : url.toString().toStdString());
    return files;
}
