// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PublishDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "settings/Failure.h"
#include "ui/ErrorHandler.h"
#include "ui/PageNotice.h"
#include "ui/Utf8.h"
#include "ui/WizardStyle.h"

namespace velmora::ui {
namespace {

using publish::Protocol;

// In the order of the choice "Verbindung".
constexpr std::array<Protocol, 3> kChoiceOrder{Protocol::Sftp, Protocol::FtpTls, Protocol::Ftp};
constexpr int kPlainFtp = 2;

int indexOf(Protocol p) {
    for (std::size_t i = 0; i < kChoiceOrder.size(); ++i) {
        if (kChoiceOrder[i] == p) return static_cast<int>(i);
    }
    return 0;
}

const QString kPlainWarning =
    QStringLiteral("Passwort und Seite gehen unverschlüsselt übers Netz.");
const QString kNoKeyring =
    QStringLiteral("Kein Schlüsselbund verfügbar: das Passwort wird nicht gespeichert.");

template <typename W>
W* named(W* w, const char* objectName, const QString& accessibleName = {}) {
    w->setObjectName(QString::fromLatin1(objectName));
    if (!accessibleName.isEmpty()) w->setAccessibleName(accessibleName);
    return w;
}

// Whether the private key in `file` is kept under a passphrase: OpenSSH's
// own format names its cipher, PEM says ENCRYPTED. A file that cannot be
// read is left to the login, which names the problem.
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

// A key file as typed: "~/" is the home folder, and so is the folder a
// relative name starts from, never the working directory.
QString absoluteKeyFile(const QString& typed) {
    QString name = typed.trimmed();
    if (name.isEmpty()) return name;
    if (name == QLatin1String("~") || name.startsWith(QLatin1String("~/"))) name = name.mid(2);
    return QDir::cleanPath(QDir::home().absoluteFilePath(name));
}

QString dataSize(quint64 bytes) {
    return QLocale(QLocale::German, QLocale::Germany)
        .formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeSIFormat);
}

// The server as a user names it: with its port when that is not the
// protocol's own.
QString serverName(const publish::Connection& c) {
    const QString host = qs(c.host);
    return c.port == publish::defaultPort(c.protocol)
               ? host
               : QStringLiteral("%1 (Port %2)").arg(host, QString::number(c.port));
}

}  // namespace

PublishDialog::PublishDialog(plugin::PublishPlugin& plugin, QWidget* parent)
    : QDialog(parent), plugin_(plugin) {
    setObjectName(QStringLiteral("PublishDialog"));
    setWindowTitle(QStringLiteral("Seite veröffentlichen"));
    setPalette(windowPalette());
    setFont(wizardFont());
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    pageLabel_ = named(new QLabel(this), "Seite");
    pageLabel_->setTextFormat(Qt::PlainText);
    column->addWidget(pageLabel_);
    fields_ = new QWidget(this);
    form_ = new QFormLayout(fields_);
    form_->setContentsMargins(0, 0, 0, 0);
    buildFields(form_);
    column->addWidget(fields_);
    plainWarning_ = named(new QLabel(kPlainWarning, this), "Warnung");
    plainWarning_->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    column->addWidget(plainWarning_);
    everything_ = named(new QCheckBox(QStringLiteral("Alles neu hochladen"), this), "AllesNeu");
    column->addWidget(everything_);
    column->addWidget(buildProgress());
    status_ = named(new QLabel(this), "Status");
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    column->addWidget(status_);
    column->addWidget(buildButtons());
    fill(ServerSettings{});
    showBusy(false);
}

PublishDialog::~PublishDialog() = default;

void PublishDialog::buildFields(QFormLayout* form) {
    protocol_ = named(new QComboBox(fields_), "Verbindung", QStringLiteral("Verbindung"));
    protocol_->addItems({QStringLiteral("SFTP"), QStringLiteral("FTP mit TLS"),
                         QStringLiteral("FTP ohne Verschlüsselung")});
    connect(protocol_, &QComboBox::activated, this,
            [this](int index) { guarded(this, [&] { protocolChosen(index); }); });
    form->addRow(QStringLiteral("&Verbindung:"), protocol_);
    host_ = named(new QLineEdit(fields_), "Server", QStringLiteral("Server"));
    host_->setMinimumWidth(260);
    form->addRow(QStringLiteral("&Server:"), host_);
    port_ = named(new QSpinBox(fields_), "Port", QStringLiteral("Port"));
    port_->setRange(1, 65535);
    // Only the user's own changes arrive here: the dialog sets the port with
    // the box's signals held.
    connect(port_, &QSpinBox::valueChanged, this, [this] { portChosen_ = true; });
    form->addRow(QStringLiteral("&Port:"), port_);
    user_ = named(new QLineEdit(fields_), "Benutzer", QStringLiteral("Benutzer"));
    form->addRow(QStringLiteral("&Benutzer:"), user_);
    password_ = named(new QLineEdit(fields_), "Passwort", QStringLiteral("Passwort"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Pass&wort:"), password_);
    remember_ = named(new QCheckBox(QStringLiteral("Passwort &merken"), fields_), "PasswortMerken",
                      QStringLiteral("Passwort merken"));
    form->addRow(QString(), remember_);
    keyringNote_ = named(new QLabel(kNoKeyring, fields_), "Schluesselbund");
    form->addRow(QString(), keyringNote_);
    form->addRow(QStringLiteral("Schlüssel&datei:"), buildKeyFileRow());
    folder_ = named(new QLineEdit(fields_), "Ordner", QStringLiteral("Ordner auf dem Server"));
    folder_->setPlaceholderText(QStringLiteral("leer: der Ordner nach der Anmeldung"));
    form->addRow(QStringLiteral("&Ordner auf dem Server:"), folder_);
    webAddress_ =
        named(new QLineEdit(fields_), "Adresse", QStringLiteral("Adresse der Seite im Web"));
    webAddress_->setPlaceholderText(QStringLiteral("optional, z. B. https://www.example.de/"));
    form->addRow(QStringLiteral("&Adresse der Seite im Web:"), webAddress_);
}

QWidget* PublishDialog::buildKeyFileRow() {
    keyFileRow_ = new QWidget(fields_);
    auto* row = new QHBoxLayout(keyFileRow_);
    row->setContentsMargins(0, 0, 0, 0);
    keyFile_ =
        named(new QLineEdit(keyFileRow_), "Schluesseldatei", QStringLiteral("Schlüsseldatei"));
    keyFile_->setPlaceholderText(QStringLiteral("optional"));
    row->addWidget(keyFile_);
    auto* choose = named(new QPushButton(QStringLiteral("Wählen …"), keyFileRow_),
                         "SchluesseldateiWaehlen", QStringLiteral("Schlüsseldatei wählen"));
    connect(choose, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { chooseKeyFile(); }); });
    row->addWidget(choose);
    return keyFileRow_;
}

QWidget* PublishDialog::buildProgress() {
    progress_ = new QWidget(this);
    auto* column = new QVBoxLayout(progress_);
    column->setContentsMargins(0, 0, 0, 0);
    file_ = named(new QLabel(progress_), "Datei");
    file_->setTextFormat(Qt::PlainText);
    column->addWidget(file_);
    auto* row = new QHBoxLayout;
    bytes_ = named(new QProgressBar(progress_), "Fortschritt", QStringLiteral("Gesendet"));
    bytes_->setRange(0, 1000);
    row->addWidget(bytes_);
    cancel_ = named(new QPushButton(QStringLiteral("Abbrechen"), progress_), "Abbrechen");
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (transfer_ == nullptr) return;
        transfer_->cancel();
        cancel_->setEnabled(false);
        file_->setText(QStringLiteral("Wird abgebrochen …"));
    });
    row->addWidget(cancel_);
    column->addLayout(row);
    return progress_;
}

QWidget* PublishDialog::buildButtons() {
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    check_ = named(new QPushButton(QStringLiteral("Verbindung prüfen"), buttons), "Pruefen");
    publish_ =
        named(new QPushButton(QStringLiteral("Veröffentlichen"), buttons), "Veroeffentlichen");
    close_ = named(new QPushButton(QStringLiteral("Schließen"), buttons), "Schliessen");
    publish_->setDefault(true);
    connect(check_, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { checkClicked(); }); });
    connect(publish_, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { publishClicked(); }); });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(check_);
    row->addStretch();
    row->addWidget(publish_);
    row->addWidget(close_);
    return buttons;
}

void PublishDialog::showFor(const QString& pagePath) {
    const QFileInfo info(pagePath);
    const QString real =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    if (busy() || (isVisible() && real == page_)) {
        raise();
        activateWindow();
        return;
    }
    page_ = real;
    pageLabel_->setText(QStringLiteral("Seite: ") + readablePath(page_));
    stored_ = loadServerSettings(page_);
    keyring_ = plugin_.keyringAvailable();
    fill(stored_.value_or(ServerSettings{}));
    remember_->setEnabled(keyring_);
    keyringNote_->setVisible(!keyring_);
    everything_->setChecked(false);
    status_->clear();
    readRememberedPassword();
    show();
    raise();
    activateWindow();
}

void PublishDialog::fill(const ServerSettings& s) {
    {
        const QSignalBlocker quiet(protocol_);
        protocol_->setCurrentIndex(indexOf(s.protocol));
    }
    protocolShown_ = protocol_->currentIndex();
    host_->setText(s.host);
    {
        const QSignalBlocker quiet(port_);
        port_->setValue(s.port);
    }
    portChosen_ = s.portChosen;
    user_->setText(s.user);
    password_->clear();
    remember_->setChecked(s.rememberPassword && keyring_);
    keyFile_->setText(s.keyFile);
    folder_->setText(s.folder);
    webAddress_->setText(s.webAddress);
    showProtocol();
}

ServerSettings PublishDialog::settings() const {
    ServerSettings s;
    s.protocol = kChoiceOrder[static_cast<std::size_t>(protocol_->currentIndex())];
    s.host = host_->text().trimmed();
    s.port = port_->value();
    s.portChosen = portChosen_;
    s.user = user_->text();
    s.rememberPassword = remember_->isChecked();
    s.keyFile = keyFile_->text().trimmed();
    s.folder = folder_->text().trimmed();
    s.webAddress = webAddress_->text().trimmed();
    return s;
}

// Plain FTP only when the user means it: the choice asks, and "Nein" keeps
// the one before.
void PublishDialog::protocolChosen(int index) {
    if (index == kPlainFtp && protocolShown_ != kPlainFtp &&
        !askYesNo(this, kPlainWarning + QStringLiteral(" Trotzdem FTP ohne Verschlüsselung?"))) {
        const QSignalBlocker quiet(protocol_);
        protocol_->setCurrentIndex(protocolShown_);
        return;
    }
    protocolShown_ = index;
    showProtocol();
}

void PublishDialog::showProtocol() {
    const Protocol p = kChoiceOrder[static_cast<std::size_t>(protocol_->currentIndex())];
    if (!portChosen_) {
        const QSignalBlocker quiet(port_);
        port_->setValue(publish::defaultPort(p));
    }
    form_->setRowVisible(keyFileRow_, p == Protocol::Sftp);
    plainWarning_->setVisible(p == Protocol::Ftp);
}

void PublishDialog::chooseKeyFile() {
    const QString current = absoluteKeyFile(keyFile_->text());
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Schlüsseldatei wählen"),
        current.isEmpty() ? QDir::home().filePath(QStringLiteral(".ssh")) : current);
    if (!file.isEmpty()) keyFile_->setText(file);
}

void PublishDialog::readRememberedPassword() {
    if (!keyring_ || !stored_ || !stored_->rememberPassword) return;
    const QString key = keyringKey(*stored_);
    plugin_.readPassword(
        key.toStdString(), [self = QPointer(this), key](const plugin::KeyringReply& reply) {
            guarded(self, [&] {
                // The dialog may have gone, or moved on to another server.
                if (self == nullptr || reply.kind != plugin::KeyringReply::Kind::Done ||
                    keyringKey(self->settings()) != key || !self->password_->text().isEmpty())
                    return;
                self->password_->setText(qs(reply.password));
            });
        });
}

void PublishDialog::rememberPassword(const ServerSettings& s, const QString& password) {
    if (!keyring_) return;
    const QString key = keyringKey(s);
    if (s.rememberPassword && !password.isEmpty()) {
        plugin_.writePassword(
            key.toStdString(), password.toStdString(),
            [self = QPointer(this)](const plugin::KeyringReply& reply) {
                if (self == nullptr || reply.kind != plugin::KeyringReply::Kind::Failed) return;
                guarded(self, [&] {
                    self->status_->setText(self->status_->text() +
                                           QStringLiteral("\nDas Passwort ließ sich nicht im "
                                                          "Schlüsselbund speichern: ") +
                                           qs(reply.error));
                });
            });
    } else if (!s.rememberPassword && stored_ && stored_->rememberPassword &&
               keyringKey(*stored_) == key) {
        plugin_.deletePassword(key.toStdString(), [](const plugin::KeyringReply&) {});
    }
    stored_ = s;
}

publish::Connection PublishDialog::connection() const {
    publish::Connection c;
    c.protocol = kChoiceOrder[static_cast<std::size_t>(protocol_->currentIndex())];
    c.host = host_->text().trimmed().toStdString();
    if (c.host.empty()) throw Failure("Es ist kein Server angegeben");
    c.port = port_->value();
    c.user = user_->text().toStdString();
    if (c.user.empty()) throw Failure("Es ist kein Benutzer angegeben");
    c.password = password_->text().toStdString();
    if (c.protocol == Protocol::Sftp) c.keyFile = absoluteKeyFile(keyFile_->text()).toStdString();
    c.folder = folder_->text().trimmed().toStdString();
    c.knownHostsFile = knownHostsFile().toStdString();
    c.userKnownHostsFile = userKnownHostsFile().toStdString();
    return c;
}

bool PublishDialog::askPassphrase(publish::Connection& c) {
    const QString file = qs(c.keyFile);
    if (file.isEmpty() || !keyNeedsPassphrase(file)) return true;
    if (file != passphraseFor_ || passphrase_.isEmpty()) {
        bool given = false;
        const QString passphrase = QInputDialog::getText(
            this, QStringLiteral("Passphrase"),
            QStringLiteral("Die Schlüsseldatei %1 ist mit einer Passphrase geschützt.\nPassphrase:")
                .arg(readablePath(file)),
            QLineEdit::Password, QString(), &given);
        if (!given) return false;
        passphraseFor_ = file;
        passphrase_ = passphrase;
    }
    c.keyPassphrase = passphrase_.toStdString();
    return true;
}

bool PublishDialog::publishDespite(const std::vector<std::string>& problems) {
    QStringList lines;
    for (const std::string& problem : problems) lines << QStringLiteral("• ") + qs(problem);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    QStringLiteral("Nicht alles, was die Seite nennt, kann auf den Server:\n\n") +
                        lines.join(QLatin1Char('\n')) +
                        QStringLiteral("\n\nDer Rest lässt sich trotzdem veröffentlichen."),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* despite =
        box.addButton(QStringLiteral("Trotzdem veröffentlichen"), QMessageBox::AcceptRole);
    QPushButton* stop = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(stop);
    box.setEscapeButton(stop);
    box.exec();
    return box.clickedButton() == despite;
}

void PublishDialog::checkClicked() {
    publish::Connection c = connection();
    if (!askPassphrase(c)) return;
    saveServerSettings(page_, settings());
    start(Transfer::Kind::Check, std::move(c), {});
}

void PublishDialog::publishClicked() {
    publish::Connection c = connection();
    if (!askPassphrase(c)) return;
    plugin::FilesOutcome files = plugin_.pageFiles(page_.toStdString());
    if (!files.error.empty()) throw Failure(files.error);
    if (!files.problems.empty() && !publishDespite(files.problems)) return;
    saveServerSettings(page_, settings());
    sendEverything_ = everything_->isChecked();
    start(Transfer::Kind::Publish, std::move(c), std::move(files.files));
}

void PublishDialog::start(Transfer::Kind kind, publish::Connection c,
                          std::vector<publish::LocalFile> files) {
    transfer_ = std::make_unique<Transfer>(plugin_, kind, std::move(c), std::move(files),
                                           recordFile().toStdString(), sendEverything_);
    connect(transfer_.get(), &Transfer::bytesSent, this, &PublishDialog::showBytes);
    connect(transfer_.get(), &Transfer::fileStarted, file_,
            [this](const QString& file) { file_->setText(file); });
    connect(transfer_.get(), &Transfer::ended, this,
            [this] { guarded(this, [this] { transferEnded(); }); });
    status_->clear();
    file_->setText(QStringLiteral("Verbindung zu %1 …").arg(serverName(transfer_->connection())));
    showBytes(0, 0);
    showBusy(true);
    transfer_->start();
}

void PublishDialog::transferEnded() {
    if (transfer_ == nullptr) return;
    // Deleted from the event loop: this runs inside the transfer's own signal.
    std::unique_ptr<Transfer, void (*)(Transfer*)> t(transfer_.release(),
                                                     [](Transfer* done) { done->deleteLater(); });
    t->wait();
    showBusy(false);
    const plugin::Outcome& o = t->outcome();
    switch (o.kind) {
        case plugin::Outcome::Kind::Done:
            succeeded(*t);
            break;
        case plugin::Outcome::Kind::Cancelled:
            status_->setText(QStringLiteral(
                "Abgebrochen. Auf dem Server ist jede Datei ganz, die alte oder die neue."));
            break;
        case plugin::Outcome::Kind::UnknownHostKey: {
            const QString question =
                QStringLiteral(
                    "Velmora kennt den Server %1 noch nicht. Er weist sich mit diesem Schlüssel "
                    "aus:\n\n%2 %3\n\nVergleichen Sie den Fingerabdruck mit dem, den Ihr Anbieter "
                    "nennt. Dem Server vertrauen?")
                    .arg(serverName(t->connection()), qs(o.keyType), qs(o.fingerprint));
            if (!askYesNo(this, question)) {
                status_->setText(
                    QStringLiteral("Nicht verbunden: dem Server wurde nicht vertraut."));
                break;
            }
            publish::Connection again = t->connection();
            again.acceptedHostKey = o.key;
            start(t->kind(), std::move(again), t->files());
            break;
        }
        case plugin::Outcome::Kind::Failed:
            // a wrong passphrase is asked for again
            passphrase_.clear();
            status_->setText(t->kind() == Transfer::Kind::Check
                                 ? QStringLiteral("Die Prüfung ist fehlgeschlagen.")
                                 : QStringLiteral("Nicht veröffentlicht."));
            showError(this, qs(o.message));
            break;
    }
}

void PublishDialog::succeeded(const Transfer& t) {
    if (t.kind() == Transfer::Kind::Check) {
        status_->setText(
            QStringLiteral("Die Verbindung ist in Ordnung: Anmelden, Schreiben, Ersetzen und "
                           "Löschen im Ordner gelingen."));
    } else {
        const publish::Published& done = t.outcome().published;
        status_->setText(
            done.sent.empty()
                ? QStringLiteral("Seite veröffentlicht. Es war schon alles auf dem Server.")
                : QStringLiteral("Seite veröffentlicht: %1 %2 gesendet, %3.")
                      .arg(QString::number(done.sent.size()),
                           done.sent.size() == 1 ? QStringLiteral("Datei")
                                                 : QStringLiteral("Dateien"),
                           dataSize(done.bytes)));
        const publish::Connection& c = t.connection();
        QString where = QStringLiteral("%1 auf %2").arg(QFileInfo(page_).fileName(), serverName(c));
        if (!c.folder.empty()) where += QStringLiteral(" im Ordner %1").arg(qs(c.folder));
        emit published(where, webAddress_->text().trimmed());
    }
    rememberPassword(settings(), password_->text());
}

void PublishDialog::showBusy(bool busy) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{fields_, everything_, check_, publish_, close_})
        w->setEnabled(!busy);
    progress_->setVisible(busy);
    cancel_->setEnabled(busy);
    if (busy) cancel_->setFocus();
}

void PublishDialog::showBytes(quint64 done, quint64 total) {
    bytes_->setValue(total == 0 ? 0 : static_cast<int>(done * 1000 / total));
    bytes_->setFormat(QStringLiteral("%1 von %2").arg(dataSize(done), dataSize(total)));
}

bool PublishDialog::cancelAndWait(int ms) {
    if (transfer_ == nullptr) return true;
    transfer_->cancel();
    return transfer_->wait(QDeadlineTimer(ms));
}

// While files go up the dialog stays: "Abbrechen" stops them.
void PublishDialog::closeEvent(QCloseEvent* event) {
    if (busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void PublishDialog::reject() {
    if (!busy()) QDialog::reject();
}

}  // namespace velmora::ui
