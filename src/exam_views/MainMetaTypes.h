#pragma once

// Registers the exam view types that travel through queued connections, in
// QVariant and in the tool bar's signals: CommonExamListMediaItem, its list
// (also under the name "QVector<CommonExamListMediaItem>") and
// ExamCompareLayoutMode. Once per process; later calls do nothing.
void registerMainMetaTypes();
