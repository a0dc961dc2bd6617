// The raw-data editor on a full page of 32 replicas by 32 dilutions: opening
// it (grid set-up and the standard's page) and turning a page (commit of
// 1024 cells and the refill of the next page).
#include <QApplication>
#include <QTest>
#include <memory>

#include "assay/ParamForm.h"
#include "ui/support/FakeSeams.h"
#include "ui/RawDataEditor.h"
#include "ui/toolkit/Grid.h"

using namespace valorin;

class BenchEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<AssayData> data;
    ParamForm form;

private slots:
    void init()
    {
        data = std::make_unique<AssayData>();
        StartAssay(*data);
        for (int p = 0; p <= 1; ++p)
            for (int i = 1; i <= 32; ++i)
                for (int j = 1; j <= 32; ++j)
                    data->RawDat(p, i, j) = static_cast<float>(p * 10000 + i * 100 + j) / 7.0f;
        form.TxtSmpN = "1";
        form.TxtRepN = "32";
        form.TxtDilN = "32";
    }

    // A first opening: the window is created, built and shown.
    void openFullPage()
    {
        FakeSeams seams;
        QBENCHMARK {
            QPointer<RawDataEditor> editor;
            EditRawData(editor, form, *data, nullptr);
            QCOMPARE(editor->grid()->Cols(), 33);
            delete editor;
        }
    }

    // The same editor opened again: built anew from the record.
    void reopenFullPage()
    {
        FakeSeams seams;
        QPointer<RawDataEditor> editor;
        EditRawData(editor, form, *data, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        QBENCHMARK {
            EditRawData(editor, form, *data, nullptr);
        }
        editor->CloseWithoutCommit();
    }

    void turnFullPage()
    {
        FakeSeams seams;
        QPointer<RawDataEditor> editor;
        EditRawData(editor, form, *data, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        bool forward = true;
        QBENCHMARK {
            if (forward)
                editor->NextPrep();
            else
                editor->PrevPrep();
            forward = !forward;
        }
        QCOMPARE(seams.beeps, 0);
        editor->CloseWithoutCommit();
    }
};

QTEST_MAIN(BenchEditor)
#include "qbench_editor.moc"
