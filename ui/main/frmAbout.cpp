/*
 * Builds the modal, fixed-size About dialog with every control placed in twips, then fills in the
 * version labels and the change log. The constructor places the controls, Form_Load fills their
 * texts, and only then is the dialog centred on the primary screen. Form_Load must run after
 * lblBNCSutil exists, because it sizes that label to its new text.
 */
#include "ui/main/frmAbout.h"

#include "connection/modBNCSutil.h"
#include "core/Version.h"
#include "platform/ProgramFiles.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/main/MainLayout.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>

namespace {

// A change log larger than this is shown only up to it.
constexpr qint64 MaxChangeLogBytes = 1 << 20;

const QString Description =
    "Quorvanel is a Battle.net channel/clan moderation bot designed with user friendliness and "
    "stability in mind. It allows advanced moderation of the channel by simply selecting the "
    "settings you want enabled and relaxing while the bot does most, if not all, of the work "
    "for you.";

// Converts each of the four twip values on its own. Width and height therefore come out the same
// wherever the rectangle sits.
QRect Twips(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// Draws a sunken horizontal rule across the dialog at the given height. It starts 120 twips in and
// ends at 8760, so it is 8640 twips wide, and it belongs to parent.
void AddRule(QWidget* parent, int top) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(Twips(120, top, 8760 - 120, 30));
}

} // namespace

frmAbout::frmAbout(QWidget* parent, const QString& folder) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About Quorvanel");
    SetFixedDialogFrame(*this);
    setModal(true);
    SetDialogFont(*this);
    setFixedSize(TwipsToPixels(8895), TwipsToPixels(5610));

    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    QFont bold = font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblVersion->setGeometry(Twips(120, 150, 3855, 255));

    // This label is only moved here and not sized. Its size comes from adjustSize once Form_Load
    // has set its text.
    lblBNCSutil = new QLabel(this);
    lblBNCSutil->setObjectName("lblBNCSutil");
    lblBNCSutil->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblBNCSutil->move(TwipsToPixels(6285), TwipsToPixels(120));

    AddRule(this, 480);
    auto* description = new QLabel(Description, this);
    description->setWordWrap(true);
    description->setGeometry(Twips(120, 600, 8655, 615));
    (new QLabel("Change Log:", this))->move(TwipsToPixels(120), TwipsToPixels(2640));
    rtbChanges = new QTextEdit(this);
    rtbChanges->setObjectName("rtbChanges");
    rtbChanges->setReadOnly(true);
    rtbChanges->setGeometry(Twips(120, 2880, 8655, 2175));
    AddRule(this, 5160);

    // An empty folder falls back to ProgramDataFolder().
    Form_Load(folder.isEmpty() ? ProgramDataFolder() : folder);
    // The fixed size is set before this, so rect() is already final. Without a primary screen the
    // dialog stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmAbout::Form_Load(const QString& folder) {
    lblVersion->setText("Version: " + GetVersionString(true));
    lblBNCSutil->setText("BNCSutil Library (bncsutil.dll) v" + GetHashLibraryVersionString());
    lblBNCSutil->adjustSize();

    QFile changes(folder + "/Changes.txt");
    // A file that is missing or cannot be opened gets the same notice in the pane.
    if (!changes.open(QIODevice::ReadOnly)) {
        rtbChanges->setPlainText("Changes.txt does not exist!");
        return;
    }
    // The change log is plain text; the rich-text pane shows it as it is.
    rtbChanges->setPlainText(QString::fromUtf8(changes.read(MaxChangeLogBytes)));
}
