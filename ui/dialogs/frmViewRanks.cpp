/*
 * Runs the read-only rank viewer: Form_Load lists every rank name, and each change of selection
 * shows the chosen rank's description, alias, additional ranks, flags and commands.
 * RankCommandsText adds the commands of each additional rank under a heading. CommandListBox
 * reflows that text whenever its width changes or it is shown, breaking lines only between command
 * names.
 */
#include "ui/dialogs/frmViewRanks.h"

#include "channel/Ranks.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Client area in twips; no frame or caption allowance is taken off.
constexpr int InnerWidthTwips = 7215;
constexpr int InnerHeightTwips = 6975;
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

QLabel* BoldLabel(QWidget* parent, const char* text) {
    auto* label = new QLabel(QLatin1String(text), parent);
    SetBold(label);
    return label;
}

QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
    QLineEdit* box = MakeTextBox(parent, name);
    box->setReadOnly(true);
    return box;
}

// Disabled, so the flags show a rank's values and cannot be toggled.
QCheckBox* ShownFlag(QWidget* parent, const char* name, const char* caption) {
    QCheckBox* box = MakeCheckBox(parent, name, caption);
    box->setEnabled(false);
    return box;
}

// Shows lists of command names, broken into lines only after a comma or a blank, so that no
// name is split: the box breaks each line itself where the next name would not fit.
class CommandListBox : public QPlainTextEdit {
public:
    explicit CommandListBox(QWidget* parent) : QPlainTextEdit(parent) {}

    void ShowLists(const QString& text) {
        // The unbroken text is kept so each reflow starts from it, not from lines already broken
        // for another width.
        lists_ = text;
        Flow();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        Flow();
    }
    void showEvent(QShowEvent* event) override {
        QPlainTextEdit::showEvent(event);
        Flow();
    }

private:
    // Until the box is shown it has no width of its own to break the lines for.
    void Flow() {
        // Hidden boxes get the plain text; showEvent flows it again once there is a width.
        if (!isVisible()) {
            setPlainText(lists_);
            return;
        }
        // Usable line width: the viewport minus the document margin on each side, the cursor width
        // and one pixel of slack.
        const qreal width =
            viewport()->width() - 2 * document()->documentMargin() - cursorWidth() - 1;
        const QFontMetricsF metrics(document()->defaultFont());
        QStringList lines;
        for (const QString& paragraph : lists_.split('\n'))
            lines += BrokenAtNames(paragraph, metrics, width);
        setPlainText(lines.join('\n'));
    }

    static QStringList BrokenAtNames(const QString& paragraph, const QFontMetricsF& metrics,
                                     qreal width) {
        // The lookbehind splits after each comma or blank and keeps it: "ban, kick" gives "ban,",
        // " " and "kick".
        static const QRegularExpression afterSeparator("(?<=[, ])");
        QStringList lines{QString()};
        for (const QString& piece : paragraph.split(afterSeparator)) {
            // A new line starts only when the current one is not empty, so a name wider than the
            // box stays on a line by itself and the box wraps it; an empty paragraph yields one
            // empty line.
            if (!lines.last().isEmpty() && metrics.horizontalAdvance(lines.last() + piece) > width)
                lines.append(QString());
            lines.last() += piece;
        }
        return lines;
    }

    QString lists_;
};

} // namespace

QString RankCommandsText(const RankDefinition& rank) {
    QString text = rank.Commands;
    // With AdditionalRanks "Op, Mod", the pieces "Op" and " Mod" are trimmed before matching;
    // empty pieces, as from a trailing comma, are skipped.
    for (const QString& piece : rank.AdditionalRanks.split(',')) {
        const QString named = piece.trimmed();
        if (named.isEmpty())
            continue;
        for (const RankDefinition& other : Ranks())
            if (!other.Commands.isEmpty() && other.Rank.compare(named, Qt::CaseInsensitive) == 0)
                text += "\r\n\r\nInherited Commands from: " + piece + "\r\n" + other.Commands;
    }
    return text;
}

frmViewRanks::frmViewRanks(QWidget* parent) : QDialog(parent) {
    setObjectName("frmViewRanks");
    setWindowTitle("Quorvanel - View Ranks");
    SetFixedDialogFrame(*this);
    setModal(true);
    SetDialogFont(*this);
    SetupControls();
    setFixedSize(TwipsToPixels(InnerWidthTwips), TwipsToPixels(InnerHeightTwips));
}

void frmViewRanks::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboRanks = MakeChoiceList(this, "cboRanks");
    SetBold(cboRanks);
    SetTextColour(cboRanks, Blue);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    SetTextColour(lblDescription, Blue);
    txtAlias = ReadOnlyBox(this, "txtAlias");
    txtCmd = new CommandListBox(this);
    txtCmd->setObjectName("txtCmd");
    txtCmd->setReadOnly(true);
    txtCmd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRanks = ReadOnlyBox(this, "txtRanks");
    form->addRow(BoldLabel(this, "Select a Rank:"), cboRanks);
    form->addRow(BoldLabel(this, "Description:"), lblDescription);
    form->addRow(BoldLabel(this, "Alias:"), txtAlias);
    form->addRow(BoldLabel(this, "Commands available:"), txtCmd);
    form->addRow(BoldLabel(this, "Additional ranks:"), txtRanks);
    outer->addLayout(form, 1);
    chkBan = ShownFlag(this, "chkBan", "Able to be banned");
    chkIgn = ShownFlag(this, "chkIgn", "Able to be ignored");
    chkAdd = ShownFlag(this, "chkAdd", "Able to add users with same rank");
    chkSafe = ShownFlag(this, "chkSafe", "User is a friend");
    for (QCheckBox* box : {chkBan, chkIgn, chkAdd, chkSafe})
        outer->addWidget(box);
    QLabel* note = MakeText(this, "NOTE: If you want to edit/add/remove ranks or the attributes "
                                  "they have, open 'Database Config.ini'. Please read this file "
                                  "first before taking out changes.");
    SetTextColour(note, Red);
    note->setFrameShape(QFrame::Box);
    note->setStyleSheet("QLabel { border: 1px solid red; }");
    outer->addWidget(note);

    // Adding the first item to the empty list changes the index from -1 to 0, so Form_Load's fill
    // shows the first rank.
    connect(cboRanks, &QComboBox::currentIndexChanged, this, [this] { cboRanks_Click(); });
}

void frmViewRanks::Form_Load() {
    cboRanks->clear(); // choosing the first item shows it
    for (const RankDefinition& rank : Ranks())
        cboRanks->addItem(rank.Rank);
}

void frmViewRanks::cboRanks_Click() {
    const QString chosen = cboRanks->currentText();
    // Every rank with the chosen name is shown in turn, so the last one listed stays on screen; an
    // empty selection normally matches none.
    for (const RankDefinition& rank : Ranks())
        if (rank.Rank == chosen)
            Show(rank);
}

void frmViewRanks::Show(const RankDefinition& rank) {
    lblDescription->setText(rank.Description);
    txtAlias->setText(rank.Alias);
    txtRanks->setText(rank.AdditionalRanks);
    // txtCmd is built as a CommandListBox in SetupControls, so the cast holds; CR LF becomes LF so
    // the text splits into paragraphs at each line break.
    static_cast<CommandListBox*>(txtCmd)->ShowLists(RankCommandsText(rank).replace("\r\n", "\n"));
    chkBan->setChecked(rank.Banned);
    chkIgn->setChecked(rank.Ignored);
    chkSafe->setChecked(rank.Friend);
}
