#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QRadioButton;

// "測定": the result of a measurement in one of two forms (units). The
// caller gives the title line, the two unit labels, the two value strings
// and the unit selected; choosing a unit puts its value into the editable
// field. Accepting ("文字として出力して閉じる") keeps the field's (possibly
// edited) text as the chosen unit's value; "閉じる" rejects.
class CSokuteidlg : public QDialog
{
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString units[2];
        QString values[2];
        int unit = 0;
    };

    explicit CSokuteidlg(const Content &content, QWidget *parent = nullptr);

    // The unit chosen (0 or 1) and the value strings as they stand.
    int Unit() const { return m_unit; }
    QString Value(int unit) const { return m_values[unit == 1 ? 1 : 0]; }
    QString ChosenText() const { return Value(m_unit); }

    void ChooseUnit(int unit);
    QLineEdit *ValueField() const { return m_field; }

    void accept() override;

private:
    QString m_values[2];
    int m_unit = 0;
    QLineEdit *m_field = nullptr;
    QRadioButton *m_radios[2] = {};
};
