// The clan creator with its requests recorded: which tags are checked, what a reply shows and
// which step it leads to, the nine-candidate refusal, and the invitations under the last
// checked tag.
#include "connection/ClanEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/DialogRequestRecorder.h"
#include "ui/dialogs/Twips.h"
#include "ui/dialogs/frmClanCreator.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// Compared against a label's WindowText colour: green after a positive reply, red at the start and
// after a refusal, black while a request waits for its reply.
const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

QColor ColourOf(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

// Takes a step's outer height in twips, subtracts CaptionAndBordersTwips and converts the rest to
// pixels, giving the client height: 2505 for step 1, 6720 for step 2.
int HeightOfStep(int outerTwips) {
    return TwipsToPixels(outerTwips - CaptionAndBordersTwips);
}

// Numbers from 1, so Names(3) gives Peon1, Peon2 and Peon3, and Names(n) names exactly the first n
// rows that Tick checks.
QStringList Names(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Peon%1").arg(i);
    return names;
}

// Checks the first count rows of the candidate list; count must not exceed the list's size, or
// item(i) has no row to return.
void Tick(frmClanCreator& creator, int count) {
    for (int i = 0; i < count; ++i)
        creator.lvPotential->item(i)->setCheckState(Qt::Checked);
}

} // namespace

class tst_frmClanCreator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checkAvailability_data();
    void checkAvailability();
    void availabilityReplyLeadsToItsStep();
    void invitesAtLeastNineTickedCandidates_data();
    void invitesAtLeastNineTickedCandidates();
    void invitationReplyShowsOutcome();
    void reopenedWindowStartsAtStep1WithTheLastTag();

private:
    // A creator at step 2 with these candidates, after checking "QV".
    void ReachStep2(const QStringList& candidates);

    // The creator is built with a reference to *recorder_, so cleanup destroys creator_ before
    // recorder_.
    std::unique_ptr<DialogRequestRecorder> recorder_;
    std::unique_ptr<frmClanCreator> creator_;
    std::unique_ptr<ScriptedPrompts> prompts_;
};

// AvailabilityTag is static and outlives each creator, so it is cleared here to keep an earlier
// test's tag out of this one.
void tst_frmClanCreator::init() {
    frmClanCreator::AvailabilityTag.clear();
    recorder_ = std::make_unique<DialogRequestRecorder>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    creator_ = std::make_unique<frmClanCreator>(*recorder_);
    creator_->Form_Load();
}

void tst_frmClanCreator::cleanup() {
    creator_.reset();
    prompts_.reset();
    recorder_.reset();
}

// Clicking Command1 sends the check, and ShowAvailability then stands in for a positive reply; the
// requests are cleared so that each test sees only its own.
void tst_frmClanCreator::ReachStep2(const QStringList& candidates) {
    creator_->Text1->setText("QV");
    creator_->Command1->click();
    creator_->ShowAvailability({true, "Continue on to Step2!", candidates});
    recorder_->requests.clear();
}

// Tags shorter than two characters send nothing; longer ones are cut to four, so "ABCDE" sends
// "0x70 ABCD".
void tst_frmClanCreator::checkAvailability_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one character") << "A" << QStringList{};
    QTest::newRow("two characters") << "AB" << QStringList{"0x70 AB"};
    QTest::newRow("four characters") << "ABCD" << QStringList{"0x70 ABCD"};
    QTest::newRow("cut to four") << "ABCDE" << QStringList{"0x70 ABCD"};
}

// Every check goes back to step 1, also from step 2; only a tag of two or more is asked about.
void tst_frmClanCreator::checkAvailability() {
    QFETCH(QString, tag);
    QFETCH(QStringList, sent);
    // Starting at step 2 shows that the check returns the creator to step 1.
    ReachStep2(Names(3));
    creator_->Text1->setText(tag);
    creator_->Command1->click();
    QCOMPARE(recorder_->requests, sent);
    QVERIFY(!creator_->ShowsStep2());
    QCOMPARE(creator_->height(), HeightOfStep(2505));
    // When nothing is sent, the tag and the result text left by ReachStep2's "QV" stay unchanged.
    if (sent.isEmpty()) {
        QCOMPARE(frmClanCreator::AvailabilityTag, "QV");
        QCOMPARE(creator_->Step1Result->text(), "Continue on to Step2!");
    } else {
        QCOMPARE(frmClanCreator::AvailabilityTag, tag.left(4));
        QCOMPARE(creator_->Step1Result->text(), "Checking availability..");
        QCOMPARE(ColourOf(creator_->Step1Result), Black);
    }
}

void tst_frmClanCreator::availabilityReplyLeadsToItsStep() {
    // A freshly loaded creator starts at step 1 with its result shown in red.
    QCOMPARE(ColourOf(creator_->Step1Result), Red);
    QVERIFY(!creator_->ShowsStep2());

    creator_->ShowAvailability({true, "Continue on to Step2!", {"Zed", "Amy", "Bob"}});
    QCOMPARE(creator_->Step1Result->text(), "Continue on to Step2!");
    QCOMPARE(ColourOf(creator_->Step1Result), Green);
    QVERIFY(creator_->ShowsStep2());
    QCOMPARE(creator_->height(), HeightOfStep(6720));
    QCOMPARE(creator_->lvPotential->count(), 3);
    QCOMPARE(creator_->lvPotential->item(0)->text(), "Zed"); // in the reply's order
    QCOMPARE(creator_->lvPotential->item(2)->text(), "Bob");
    QVERIFY(creator_->TickedCandidates().isEmpty());

    // A second positive reply replaces the list.
    creator_->ShowAvailability({true, "Continue on to Step2!", {"Cy"}});
    QCOMPARE(creator_->lvPotential->count(), 1);

    // A negative reply hides step 2 and brings the creator back to step 1's height.
    creator_->ShowAvailability({false, "Clan channel is already taken!", {}});
    QCOMPARE(creator_->Step1Result->text(), "Clan channel is already taken!");
    QCOMPARE(ColourOf(creator_->Step1Result), Red);
    QVERIFY(!creator_->ShowsStep2());
    QCOMPARE(creator_->height(), HeightOfStep(2505));
}

// Nine is the threshold: eight ticked candidates are refused, nine or more are invited.
void tst_frmClanCreator::invitesAtLeastNineTickedCandidates_data() {
    QTest::addColumn<int>("ticked");
    QTest::addColumn<bool>("sent");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("eight") << 8 << false;
    QTest::newRow("nine") << 9 << true;
    QTest::newRow("all twelve") << 12 << true;
}

// The invitations go under the last checked tag, not what the tag box holds now, and name the
// ticked candidates in list order.
void tst_frmClanCreator::invitesAtLeastNineTickedCandidates() {
    QFETCH(int, ticked);
    QFETCH(bool, sent);
    ReachStep2(Names(12));
    Tick(*creator_, ticked);
    // The tag box is changed after the check, yet the request still carries "QV".
    creator_->Text1->setText("XY");
    creator_->Text2->setText("Clan Quorvanel");
    creator_->Command2->click();
    if (!sent) {
        QVERIFY(recorder_->requests.isEmpty());
        QCOMPARE(prompts_->calls.size(), 1);
        QCOMPARE(prompts_->calls[0].text,
                 "You must check ATLEAST 9 candidates to invite to the clan!");
        QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
        QCOMPARE(prompts_->calls[0].title, "Quorvanel");
        QVERIFY(creator_->Step2Result->text().isEmpty());
        return;
    }
    // With nine ticked, this is "0x71 Clan Quorvanel|QV|Peon1,Peon2,...,Peon9".
    QCOMPARE(recorder_->requests, QStringList{"0x71 Clan Quorvanel|QV|" + Names(ticked).join(',')});
    QVERIFY(prompts_->calls.isEmpty());
    QCOMPARE(creator_->Step2Result->text(), "Inviting candidates..");
    QCOMPARE(ColourOf(creator_->Step2Result), Black);
}

void tst_frmClanCreator::invitationReplyShowsOutcome() {
    ReachStep2(Names(9));
    // A failed reply lists the names that did not accept in Step2List, shown in red like the
    // result.
    creator_->ShowInvitations({false, "Failed, not everyone accepted the invitation!", {"Peon4"}});
    QCOMPARE(creator_->Step2Result->text(), "Failed, not everyone accepted the invitation!");
    QCOMPARE(ColourOf(creator_->Step2Result), Red);
    QCOMPARE(creator_->Step2List->text(), "Peon4");
    QCOMPARE(ColourOf(creator_->Step2List), Red);

    // A successful reply empties Step2List, and the creator stays at step 2.
    creator_->ShowInvitations({true, "Success, everyone accepted invitation!", {}});
    QCOMPARE(creator_->Step2Result->text(), "Success, everyone accepted invitation!");
    QCOMPARE(ColourOf(creator_->Step2Result), Green);
    QVERIFY(creator_->Step2List->text().isEmpty());
    QVERIFY(creator_->ShowsStep2());
}

void tst_frmClanCreator::reopenedWindowStartsAtStep1WithTheLastTag() {
    ReachStep2(Names(9));
    // make_unique builds the new creator before the old one is destroyed; the static tag survives
    // both.
    creator_ = std::make_unique<frmClanCreator>(*recorder_);
    creator_->Form_Load();
    QVERIFY(!creator_->ShowsStep2());
    QCOMPARE(creator_->lvPotential->count(), 0);
    QCOMPARE(frmClanCreator::AvailabilityTag, "QV");
}

QTEST_MAIN(tst_frmClanCreator)
#include "tst_frmClanCreator.moc"
