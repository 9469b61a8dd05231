#pragma once

#include <QDialog>

class QListWidget;
class QRadioButton;

// "印刷用紙のサイズと向きの設定": the paper list and "縦"/"横". The paper number
// follows the entry and orientation; "ユーザー設定..." asks for the user size.
class CPageSetDg : public QDialog
{
    Q_OBJECT
public:
    CPageSetDg(int paperSize, int userW, int userH, QWidget *parent = nullptr);

    int PaperSize() const;
    int UserWidth() const { return m_userW; }
    int UserHeight() const { return m_userH; }

    // The paper number of list entry (0 "A1" .. 12 "ユーザー設定...").
    static int PaperNumber(int entry, bool landscape);
    // The entry and orientation of a paper number; false for an unknown one.
    static bool EntryOf(int paperSize, int &entry, bool &landscape);
    // A user size is taken only when both sides are above 0 and below 30000.
    static bool UserSizeValid(int w, int h) { return w > 0 && h > 0 && w < 30000 && h < 30000; }

private:
    void AskUserSize();

    QListWidget *m_list = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    int m_userW, m_userH;
};
