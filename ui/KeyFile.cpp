// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/KeyFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace velmora::ui {

QString absoluteKeyFile(const QString& typed) {
    QString name = typed.trimmed();
    if (name.isEmpty()) return name;
    if (name == QLatin1String("~") || name.startsWith(QLatin1String("~/"))) name = name.mid(2);
    return QDir::cleanPath(QDir::home().absoluteFilePath(name));
}

// OpenSSH's own format names its cipher, PEM says ENCRYPTED.
bool keyNeedsPassphrase(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = f.read(qint64{64} * 1024);
    if (text.contains("ENCRYPTED")) return true;
    const QByteArray begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
    const qsizetype from = text.indexOf(begin);
    if (from < 0) return false;
    const qsizetype to = text.indexOf("-----END", from + begin.size());
    const QByteArray key =
        QByteArray::fromBase64(text.mid(from + begin.size(), to - from - begin.size()));
    // "openssh-key-v1\0", then the cipher's name with its 32-bit length
    const QByteArray magic("openssh-key-v1\0", 15);
    if (!key.startsWith(magic) || key.size() < magic.size() + 4) return false;
    const auto* length = reinterpret_cast<const unsigned char*>(key.constData() + magic.size());
    const qsizetype n = (qsizetype{length[0]} << 24) | (qsizetype{length[1]} << 16) |
                        (qsizetype{length[2]} << 8) | qsizetype{length[3]};
    return key.mid(magic.size() + 4, n) != "none";
}

}  // namespace velmora::ui
