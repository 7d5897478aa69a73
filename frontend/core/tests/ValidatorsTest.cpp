/*
 * Drives the text-field validators and the regex helper with known texts and checks the verdict,
 * the message and, where a validator edits its input, the text left behind. Most rules are table
 * rows: a row carries a factory, a text and the expected message, and the shared test body builds
 * a fresh validator from the factory and judges the text once. Behaviour that depends on several
 * calls, on signals or on the edited text has test functions of its own. Messages are compared in
 * English, so the catalogue has to be installed before any row is judged.
 */
#include "frontend/core/validators/UsrMgrGeneralUtils.h"

#include <QTemporaryFile>

#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "frontend/core/validators/AddressValidators.h"
#include "frontend/core/validators/NameValidators.h"
#include "frontend/core/validators/NumberValidators.h"
#include "frontend/core/validators/UserInputValidatorComposite.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<UserInputValidatorBase*()>;

// Returns a recipe, not a validator: each call of the result makes a new T, and the caller owns
// it. A row can therefore hold it by value while no state passes from one row to the next.
template <typename T>
Factory withMaxLength(int maxLength) {
    return [maxLength] {
        auto* validator = new T;
        validator->setMaxLength(maxLength);
        return validator;
    };
}

// For validators that are tested with the length limit they bring themselves.
template <typename T>
Factory plain() {
    return [] { return new T; };
}

// The message of a judged call ("" when accepted) and the state.
struct Verdict {
    QValidator::State state;
    QString message;
};

// Takes the text by value because validate() may rewrite its argument, for instance by trimming
// it; tests that check the rewriting call validate() directly.
Verdict judge(UserInputValidatorBase& validator, QString text) {
    // A new validator lets its first call through unjudged (see skipCounts). With the count at 0
    // this single call gives the real verdict.
    validator.setSkipFirstNvalidationCalls(0);
    int pos = text.size();
    const QValidator::State state = validator.validate(text, pos);
    return {state, validator.hasError() ? validator.errorMessage() : QString()};
}

// Expected message of a row that passes; rules() derives the expected state from its being empty.
const QString ACCEPTED;

}  // namespace

// Lets QTest store a Factory in a data column and QFETCH read it back. It has to stand at global
// scope, after the alias and before the first use as a column type.
Q_DECLARE_METATYPE(Factory)

class ValidatorsTest : public QObject {
    Q_OBJECT

private slots:
    void regexMatchCoversTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("user name") << "anna42" << "^[a-z0-9]*$" << true;
        QTest::newRow("upper case") << "Anna42" << "^[a-z0-9]*$" << false;
        QTest::newRow("empty text") << "" << "^[a-z0-9]*$" << true;
        // The digits 12 are found inside the text, but a match must span all of it, with or
        // without anchors in the pattern.
        QTest::newRow("part only") << "ab12cd" << "[0-9]+" << false;
        QTest::newRow("empty pattern, empty text") << "" << "" << true;
        QTest::newRow("empty pattern") << "a" << "" << false;
    }
    void regexMatchCoversTheWholeText() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(UsrMgrGeneralUtils::RegexMatch(text.toStdString(), pattern.toStdString()), matches);
    }
    // Points file descriptor 1 at a temporary file during the call, so that whatever RegexMatch
    // prints can be read back. The checks wait until stdout is restored: a failing QVERIFY returns
    // at once and would otherwise leave the output redirected for the tests that follow.
    void regexMatchRefusesAnInvalidPatternWithOneMessage() {
        QTemporaryFile out;
        QVERIFY(out.open());
        // Empties the stdio buffer first; text still pending from earlier tests would otherwise
        // land in the file and break the startsWith check.
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        dup2(out.handle(), STDOUT_FILENO);
        const bool matched = UsrMgrGeneralUtils::RegexMatch("abc", "(abc");
        // Both layers are flushed while descriptor 1 still points at the file. Anything left in a
        // buffer would come out on the real stdout after the restore, and the file would miss it.
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        ::close(saved);
        QVERIFY(!matched);
        // The duplicated descriptor shares its file offset with out, so the printing has moved it
        // to the end; reading starts from the beginning again.
        out.seek(0);
        const QString printed = QString::fromUtf8(out.readAll());
        QVERIFY2(printed.startsWith("Exception in UsrMgrGeneralUtils::RegexMatch. Error:"), qPrintable(printed));
        // The message is printed without a closing line break, and the count below makes sure it
        // appears once.
        QVERIFY(!printed.endsWith('\n'));
        QCOMPARE(printed.count("Exception in"), 1);
    }

    // The messages are checked in English, through the catalogue the build makes.
    void initTestCase() {
        // QTest runs initTestCase before the first test function wherever it is declared, so the
        // translator is in place for all rows. A failed load here stops the run instead of
        // producing a mismatch for every message.
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }

    void rules_data() {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The limit is exclusive: with 20 set, 19 characters pass and 20 are too long. The lower
        // end is four characters, as "abc" is too short and "abcd" passes.
        const auto user = withMaxLength<UserNameValidator>(20);
        QTest::newRow("user: blank before characters") << user << "john doe" << "No whitespaces allowed";
        QTest::newRow("user: capital") << user << "John" << "No special character/Capital letter allowed";
        // A tab is reported as a forbidden character; the whitespace message of the first row is
        // for the blank.
        QTest::newRow("user: tab") << user << "ab\tcd" << "No special character/Capital letter allowed";
        QTest::newRow("user: accent") << user << "josé" << "No special character/Capital letter allowed";
        QTest::newRow("user: short") << user << "abc" << "Too short";
        QTest::newRow("user: four") << user << "abcd" << ACCEPTED;
        QTest::newRow("user: 19") << user << QString(19, 'a') << ACCEPTED;
        QTest::newRow("user: 20") << user << QString(20, 'a') << "Too long";
        QTest::newRow("user: empty") << user << "" << "Input is empty.";
        const auto complete = withMaxLength<CompleteNameValidator>(20);
        QTest::newRow("name: leading blank") << complete << " Ann Lee" << "No whitespace allowed at start or end";
        QTest::newRow("name: trailing blank") << complete << "Ann Lee " << "No whitespace allowed at start or end";
        QTest::newRow("name: two blanks") << complete << "Ann  Lee" << "No consecutive whitespace allowed";
        QTest::newRow("name: short") << complete << "Al" << "Too short";
        QTest::newRow("name: punctuation") << complete << "O'Neil-2" << ACCEPTED;
        // Spacing is reported ahead of length problems elsewhere in the text: " Lab" gets the
        // spacing message, while plain "Lab", with three letters, is too short. "Lab 2" has valid
        // spacing and fails on its digit.
        const auto role = withMaxLength<RoleNameValidator>(20);
        QTest::newRow("role: digit") << role << "Lab 2" << "no numbers or special characters in user role";
        const QString roleSpaces = "No whitespace allowed at (start or end) and more than one between words";
        QTest::newRow("role: two blanks") << role << "Lab  Manager" << roleSpaces;
        QTest::newRow("role: leading blank") << role << " Lab" << roleSpaces;
        QTest::newRow("role: short") << role << "Lab" << "Too short";
        QTest::newRow("role: accepted") << role << "Lab Manager" << ACCEPTED;
        const auto buffer = withMaxLength<BufferNameValidator>(20);
        QTest::newRow("buffer: two blanks") << buffer << "pH  7" << "Input contains consecutive white spaces";
        QTest::newRow("buffer: leading blank") << buffer << " pH7" << "Input starts or ends with white space";
        QTest::newRow("buffer: short") << buffer << "pH" << "Too short (Minimum length: 3)";
        QTest::newRow("buffer: empty") << buffer << "" << "Input is empty";
        QTest::newRow("buffer: accepted") << buffer << "pH 7.00" << ACCEPTED;
        // An empty sensor name is accepted, unlike an empty user or buffer name. Hyphen, slash and
        // single inner blanks are allowed; one shared message covers the refusals.
        const auto sensor = withMaxLength<SensorNameValidator>(20);
        const QString sensorMessage = "No special characters/space[at front,at end, double] allowed";
        QTest::newRow("sensor: empty") << sensor << "" << ACCEPTED;
        QTest::newRow("sensor: accepted") << sensor << "pH-1 a/b" << ACCEPTED;
        QTest::newRow("sensor: two blanks") << sensor << "pH  1" << sensorMessage;
        QTest::newRow("sensor: leading blank") << sensor << " pH" << sensorMessage;
        QTest::newRow("sensor: hash") << sensor << "pH#1" << sensorMessage;
        // The part after the last dot may have two to four letters by these rows: "de" and "info"
        // pass, "abcde" does not. An empty address counts as not given and passes.
        const auto email = withMaxLength<EmailValidator>(40);
        QTest::newRow("email: empty") << email << "" << ACCEPTED;
        QTest::newRow("email: two letters") << email << "ann@lab.de" << ACCEPTED;
        QTest::newRow("email: four letters") << email << "ann@lab.info" << ACCEPTED;
        QTest::newRow("email: five letters") << email << "ann@lab.abcde" << "Invalid email address";
        QTest::newRow("email: no dot") << email << "ann@lab" << "Invalid email address";
        // With the start/end check switched on, the maximum of 5 is not enforced: the eight
        // letters of "abcdefgh" pass. The same class without the flag refuses "abcde" at the same
        // limit, as the "free" rows show.
        const auto search = [] {
            auto* validator = new EmptyTextFieldValidator;
            validator->setMaxLength(5);
            validator->setIsCheckWhiteSpaceAtStartEnd(true);
            return validator;
        };
        // The lambda returns the concrete validator type, so it is wrapped explicitly; the value
        // streamed into a row must have the column's exact type.
        QTest::newRow("search: leading blanks") << Factory(search) << "  x" << "No whitespace allowed at (start or end)";
        QTest::newRow("search: empty") << Factory(search) << "" << ACCEPTED;
        QTest::newRow("search: long") << Factory(search) << "abcdefgh" << ACCEPTED;
        const auto required = [] {
            auto* validator = new EmptyTextFieldValidator;
            validator->setMaxLength(20);
            validator->setIsCheckEmptyField(true);
            return validator;
        };
        QTest::newRow("required: empty") << Factory(required) << "" << "Input is empty";
        QTest::newRow("required: two blanks") << Factory(required) << "a  b" << roleSpaces;
        // With neither flag set, emptiness and blanks are not looked at; four blanks pass because
        // they stay below the limit of 5.
        const auto free = withMaxLength<EmptyTextFieldValidator>(5);
        QTest::newRow("free: empty") << free << "" << ACCEPTED;
        QTest::newRow("free: spaces") << free << "    " << ACCEPTED;
        QTest::newRow("free: long") << free << "abcde" << "Too long";

        const auto ip = withMaxLength<IpAddressValidator>(16);
        QTest::newRow("ip: full") << ip << "255.255.255.255" << ACCEPTED;
        QTest::newRow("ip: zeros") << ip << "0.0.0.0" << ACCEPTED;
        QTest::newRow("ip: leading zero") << ip << "192.168.01.10" << "Invalid ip address";
        QTest::newRow("ip: 256") << ip << "256.1.1.1" << "Invalid ip address";
        QTest::newRow("ip: three parts") << ip << "1.2.3" << "Invalid ip address";
        QTest::newRow("ip: trailing dot") << ip << "1.2.3.4." << "Invalid ip address";
        QTest::newRow("ip: empty") << ip << "" << "Please enter a valid ip address";
        const auto server = plain<NetworkAddressValidator>();
        QTest::newRow("server: host") << server << "nas-01.lab" << ACCEPTED;
        QTest::newRow("server: address") << server << "10.0.0.5" << ACCEPTED;
        QTest::newRow("server: leading hyphen") << server << "-nas" << "Invalid server address";
        QTest::newRow("server: trailing hyphen") << server << "nas-" << "Invalid server address";
        // A single label may have at most 63 characters, so 64 are refused although the whole name
        // is far below the total limit.
        QTest::newRow("server: 64 label") << server << QString(64, 'a') << "Invalid server address";
        // Three numeric parts would fit the form of a host name, but they are refused as an
        // incomplete address.
        QTest::newRow("server: digits shaped host") << server << "1.2.3" << "Invalid server address";
        // Three labels of 63, one of 61 and three dots make 63 * 3 + 61 + 3 = 253 characters, the
        // longest name accepted. The next row has 254 in one label and gets the length message,
        // not the one for a bad label.
        QTest::newRow("server: 253") << server << QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c') + "." + QString(61, 'd') << ACCEPTED;
        QTest::newRow("server: 254") << server << QString(254, 'a') << "Too long";
        const auto port = plain<IpAddressWithPortValidator>();
        // Ports on both sides of the places where a digit-by-digit pattern for 1 to 65535 changes
        // its branch: one digit, four digits, 60000, 60999 and the top value.
        for (const char* accepted : {"10.0.0.5:8080", "10.0.0.5:65535", "10.0.0.5:1", "10.0.0.5:60000", "10.0.0.5:60999", "10.0.0.5:9999"}) {
            QTest::newRow(accepted) << port << accepted << ACCEPTED;
        }
        // Refused are a missing or empty port, zero in any spelling, a leading zero as in 080,
        // 65536 as the first value too high, and six digits.
        for (const char* refused : {"10.0.0.5", "10.0.0.5:65536", "10.0.0.5:", "10.0.0.5:0", "10.0.0.5:0000", "10.0.0.5:080", "10.0.0.5:100000"}) {
            QTest::newRow(refused) << port << refused << "Invalid ip address";
        }
        const auto relative = [] {
            auto* validator = new StoragePathValidator;
            validator->setMaxLength(100);
            validator->setAllowRelativePath(true);
            return validator;
        };
        QTest::newRow("path: relative") << Factory(relative) << "share/data" << ACCEPTED;
        QTest::newRow("path: trailing slash") << Factory(relative) << "share/" << "Invalid path";
        QTest::newRow("path: double slash") << Factory(relative) << "/a//b" << "Invalid path";
        QTest::newRow("path: root") << Factory(relative) << "/" << "Invalid path";
        // After C++ escaping, the accepted text has two backslashes at every separator. The next
        // row has two at the start but one between the parts, and is refused.
        QTest::newRow("path: network") << Factory(relative) << "\\\\server\\\\share\\\\dir" << ACCEPTED;
        QTest::newRow("path: single backslashes") << Factory(relative) << "\\\\server\\share\\dir" << "Invalid path";
        QTest::newRow("path: empty") << Factory(relative) << "" << "Please enter a valid path";
        // The flag is left at its default here, so the relative path that passed above is now
        // invalid.
        QTest::newRow("path: absolute only") << withMaxLength<StoragePathValidator>(100) << "share/data" << "Invalid path";
        const auto serial = withMaxLength<SerialPortNameValidator>(20);
        QTest::newRow("serial: accepted") << serial << "COM3" << ACCEPTED;
        QTest::newRow("serial: short") << serial << "ab" << "Too short";
        // The spacing text is the same as for role names, so the shared constant is reused.
        QTest::newRow("serial: leading blank") << serial << " COM3" << roleSpaces;
        QTest::newRow("serial: two blanks") << serial << "COM  3" << roleSpaces;

        // Bounds are given as text, and the interval message repeats them. Without decimal places,
        // "1.5" is refused for its point although it lies inside 1 to 99.
        const auto integers = [] {
            auto* validator = new NumberRangeValidator;
            validator->setMin("1");
            validator->setMax("99");
            return validator;
        };
        const QString interval = "Please enter a valid interval [1 - 99]";
        QTest::newRow("range: trimmed") << Factory(integers) << " 12 " << ACCEPTED;
        QTest::newRow("range: decimals") << Factory(integers) << "1.5" << "Decimals not allowed.";
        QTest::newRow("range: above") << Factory(integers) << "100" << interval;
        QTest::newRow("range: below") << Factory(integers) << "0" << interval;
        QTest::newRow("range: letters") << Factory(integers) << "abc" << interval;
        QTest::newRow("range: empty") << Factory(integers) << "" << interval;
        // 1e1 would be 10 and in range; it is refused because exponent notation is not accepted as
        // a number here.
        QTest::newRow("range: exponent") << Factory(integers) << "1e1" << interval;
        QTest::newRow("range: beyond 32 bits") << Factory(integers) << "99999999999" << interval;
        const auto decimals = [] {
            auto* validator = new NumberRangeValidator;
            validator->setMin("1.00");
            validator->setMax("70.00");
            // Set after the bounds, which are written with a point; integer bounds would take the
            // decimals back to 0, as integerBoundsClearDecimalsSilently shows.
            validator->setDecimals(2);
            return validator;
        };
        // 70.001 breaks two rules, being above 70.00 and having three places. The range is
        // reported, so it is checked before the number of places; 5.123 is in range and gets the
        // places message.
        QTest::newRow("range: range before decimals") << Factory(decimals) << "70.001" << "Please enter a valid interval [1.00 - 70.00]";
        QTest::newRow("range: too many places") << Factory(decimals) << "5.123" << "Max 2 decimal places allowed.";
        QTest::newRow("range: no point") << Factory(decimals) << "5" << ACCEPTED;
        QTest::newRow("range: one place") << Factory(decimals) << "5.1" << ACCEPTED;
        const auto thousands = [] {
            auto* validator = new NumberRangeValidator;
            validator->setMin("1");
            validator->setMax("99999");
            return validator;
        };
        // 1000 would be in range, so the refusal comes from the comma alone.
        QTest::newRow("range: thousands separator") << Factory(thousands) << "1,000" << "Please enter a valid interval [1 - 99999]";
        // With 0 in range, a text that is no 32-bit integer must not pass as 0.
        const auto fromZero = [] {
            auto* validator = new NumberRangeValidator;
            validator->setMin("0");
            validator->setMax("1000");
            return validator;
        };
        // 1e2 would be 100 and inside 0 to 1000. With a lower bound of 1, a failed conversion that
        // yields 0 would be caught by the range; here it would slip through, which is why these
        // two rows use 0.
        QTest::newRow("range: exponent from zero") << Factory(fromZero) << "1e2" << "Please enter a valid interval [0 - 1000]";
        QTest::newRow("range: beyond 32 bits from zero") << Factory(fromZero) << "99999999999" << "Please enter a valid interval [0 - 1000]";
    }
    // Runs once per row. An expected message stands for Intermediate and none for Acceptable, so a
    // rule in this table can't expect Invalid: a refused text must stay editable in the field.
    void rules() {
        QFETCH(Factory, make);
        QFETCH(QString, text);
        QFETCH(QString, message);
        std::unique_ptr<UserInputValidatorBase> validator(make());
        const Verdict verdict = judge(*validator, text);
        QCOMPARE(verdict.message, message);
        QCOMPARE(verdict.state, message.isEmpty() ? QValidator::Acceptable : QValidator::Intermediate);
    }

    // In login state the naming rules are off: a text with capitals, a blank and an exclamation
    // mark passes, and so does an empty one, without raising the login error flag.
    void loginStateAcceptsEverything() {
        UserNameValidator validator;
        validator.setIsLoginState(true);
        QCOMPARE(judge(validator, "Any Thing!").state, QValidator::Acceptable);
        QCOMPARE(judge(validator, "").state, QValidator::Acceptable);
        QVERIFY(!validator.loginUserNameInputError());
    }

    // validate() writes the trimmed text back through its reference parameter. judge() works on a
    // copy and would hide this, so the call is made directly.
    void numberRangeTrimsTheField() {
        NumberRangeValidator validator;
        validator.setMin("1");
        validator.setMax("99");
        validator.setSkipFirstNvalidationCalls(0);
        QString text = " 12 ";
        int pos = 0;
        validator.validate(text, pos);
        QCOMPARE(text, QString("12"));
    }

    // The single signal comes from setDecimals(2). Once both bounds are texts without a point,
    // decimals() reads 0 but no second signal is sent, so a listener does not hear of that reset.
    void integerBoundsClearDecimalsSilently() {
        NumberRangeValidator validator;
        QSignalSpy decimals(&validator, &NumberRangeValidator::decimalsChanged);
        validator.setDecimals(2);
        validator.setMin("1");
        validator.setMax("60");
        QCOMPARE(validator.decimals(), 0);
        QCOMPARE(decimals.count(), 1);
        // One bound with a point is enough to keep the decimals: the later setMin("2") leaves them
        // at 1.
        validator.setMax("60.0");
        validator.setDecimals(1);
        validator.setMin("2");
        QCOMPARE(validator.decimals(), 1);
    }

    // By default one call is let through without a verdict, so "X" passes first and fails the
    // second time.
    void skipCounts() {
        UserNameValidator validator;
        validator.setMaxLength(20);
        QString bad = "X";
        int pos = 0;
        QCOMPARE(validator.validate(bad, pos), QValidator::Acceptable);
        QVERIFY(!validator.hasError());
        QCOMPARE(validator.validate(bad, pos), QValidator::Intermediate);
        QVERIFY(validator.hasError());
        validator.reset();
        QVERIFY(!validator.hasError());
        // reset() clears the error but does not start the skipping anew: the property still reads
        // 1, yet the next call is judged at once.
        QCOMPARE(validator.skipFirstNvalidationCalls(), 1);
        QCOMPARE(validator.validate(bad, pos), QValidator::Intermediate);

        UserNameValidator twice;
        twice.setSkipFirstNvalidationCalls(2);
        QCOMPARE(twice.validate(bad, pos), QValidator::Acceptable);
        QCOMPARE(twice.validate(bad, pos), QValidator::Acceptable);
        QCOMPARE(twice.validate(bad, pos), QValidator::Intermediate);
    }

    void errorSignals() {
        UserNameValidator validator;
        validator.setMaxLength(20);
        validator.setSkipFirstNvalidationCalls(0);
        // An error can also be set from outside, for a condition the rules can't know. It lasts
        // until the next validation, and a good text then clears both flag and message.
        validator.setError("Name exists");
        QVERIFY(validator.hasError());
        QCOMPARE(validator.errorMessage(), QString("Name exists"));
        QString good = "abcd";
        int pos = 0;
        validator.validate(good, pos);
        QVERIFY(!validator.hasError());
        QCOMPARE(validator.errorMessage(), QString());
        // The spy starts while the message is empty. Two failures with the same text change it
        // once, so a single signal is expected.
        QSignalSpy message(&validator, &UserInputValidatorBase::errorMessageChanged);
        QString bad = "abc";
        validator.validate(bad, pos);
        validator.validate(bad, pos);
        QCOMPARE(message.count(), 1);
        QCOMPARE(validator.validate_interface_wrapper(bad, pos), QValidator::Intermediate);
    }

    // The children are asked in the order given and the first failure supplies the message. "L2"
    // breaks both rule sets but shows the role message; "Abcd" passes as a role and fails as a
    // user name.
    void compositeStopsAtFirstFailure() {
        RoleNameValidator role;
        role.setMaxLength(20);
        UserNameValidator user;
        user.setMaxLength(20);
        UserInputValidatorComposite composite({&role, &user});
        QCOMPARE(judge(composite, "L2").message, QString("no numbers or special characters in user role"));
        QCOMPARE(judge(composite, "abcd").message, QString());
        QCOMPARE(judge(composite, "Abcd").message, QString("No special character/Capital letter allowed"));
        // The error is held by the composite alone; the children's flags stay clear. Their own
        // default skip of one call doesn't let "L2" through either, although it is the first text
        // they see.
        QVERIFY(!role.hasError() && !user.hasError());
        // Without children there is no rule to break: any text passes, and an error set earlier is
        // cleared.
        UserInputValidatorComposite empty({});
        empty.setError("old");
        QCOMPARE(judge(empty, "  anything ").state, QValidator::Acceptable);
        QVERIFY(!empty.hasError());
    }

    void doubleType_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << "7" << 1 << int(QValidator::Acceptable) << "7";
        // A typed point is filled up to three places, and further digits are cut, not rounded:
        // 7.0005 becomes 7.000. The padding happens even when the value is refused, as 14.5 turns
        // into 14.500.
        QTest::newRow("point pads") << "7." << 2 << int(QValidator::Acceptable) << "7.000";
        QTest::newRow("fourth decimal cut") << "7.0005" << 6 << int(QValidator::Acceptable) << "7.000";
        QTest::newRow("above") << "15" << 2 << int(QValidator::Invalid) << "15";
        QTest::newRow("above by a half") << "14.5" << 4 << int(QValidator::Invalid) << "14.500";
        QTest::newRow("top") << "14.000" << 6 << int(QValidator::Acceptable) << "14.000";
        QTest::newRow("minus") << "-1" << 2 << int(QValidator::Invalid) << "-1";
        QTest::newRow("plus") << "+1" << 2 << int(QValidator::Invalid) << "+1";
        QTest::newRow("letters") << "abc" << 3 << int(QValidator::Invalid) << "abc";
        QTest::newRow("empty") << "" << 0 << int(QValidator::Intermediate) << "";
        // Deleting the point of 12.000 leaves 12000 with the cursor at 2, and the text shrinks to
        // the 12 before the cursor. 12500 is not shortened this way; it is read as a number above
        // 14 and refused unchanged.
        QTest::newRow("point deleted") << "12000" << 2 << int(QValidator::Acceptable) << "12";
        QTest::newRow("point deleted, out of range") << "12500" << 2 << int(QValidator::Invalid) << "12500";
    }
    void doubleType() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        DoubleTypeValidator validator;
        validator.setBottom(0);
        validator.setTop(14);
        validator.setDecimals(3);
        // Uses up the one call that is skipped by default, so the row's text is really judged.
        QString first = "1";
        int pos = 0;
        validator.validate(first, pos);
        // Both arguments are passed by reference, so the check of "shown" below sees the text as
        // the validator left it.
        QTEST(int(validator.validate(text, cursor)), "state");
        QTEST(text, "shown");
        if (text.isEmpty()) {
            QCOMPARE(validator.errorMessage(), QString("Invalid number format!"));
        }
    }

    // 1e-13 is far below the relative tolerance of about 1e-12 that Qt uses for doubles, so the
    // new bound counts as equal and no signal is sent; 15 is a real change.
    void doubleTypeBoundsCompareFuzzily() {
        DoubleTypeValidator validator;
        validator.setTop(14);
        QSignalSpy top(&validator, &DoubleTypeValidator::topChanged);
        validator.setTop(14 + 1e-13);
        QCOMPARE(top.count(), 0);
        validator.setTop(15);
        QCOMPARE(top.count(), 1);
    }

private:
    // installTranslator() does not take ownership, so the translator is a member and lives as long
    // as the test object.
    QTranslator english;
};

// Creates the application object before the test object; the translator needs it to be installed.
QTEST_MAIN(ValidatorsTest)
#include "ValidatorsTest.moc"
