// The window's file list as entries: the entries and their rules are a
// VectorEntryList's, which the engine fills and reads through the EntryList
// interface. Around it the model keeps each entry's text decoded for show and
// whether its file is downloaded already (apart from its mark, which that never
// changes), and tells the view of every change through Qt signals, whoever made
// the change.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/EntryList.h"

namespace kavos {

class FileListModel : public QObject, public EntryList, private EntryListObserver {
  Q_OBJECT

 public:
  explicit FileListModel(QObject* parent = nullptr) : QObject(parent) {}

  int Count() const override { return entries_.Count(); }
  void Append(std::string_view text) override { entries_.Append(text); }
  void Clear() override { entries_.Clear(); }
  const std::string& Text(int index) const override { return entries_.Text(index); }
  bool Marked(int index) const override { return entries_.Marked(index); }
  // Tells the view once for the changed range, so marking a long list repaints once.
  void MarkEach(const std::function<bool(const std::string&)>& markFor) override {
    entries_.MarkEach(markFor);
  }
  void SetMarked(int index, bool marked) { entries_.SetMarked(index, marked); }
  int MarkedCount() const { return entries_.MarkedCount(); }

  // The entry's text decoded from the device's code page; throws as Text does.
  const QString& DisplayText(int index) const;

  // Whether an entry's file is downloaded already, by the entry's text; asked for each entry as
  // it is appended, and for every entry by RecheckDownloaded. None at first: nothing is.
  using DownloadedRule = std::function<bool(const std::string& text)>;
  void SetDownloadedRule(DownloadedRule rule) { downloadedRule_ = std::move(rule); }
  // Asks the rule again for every entry.
  void RecheckDownloaded();
  // What the rule said of the entry last; throws as Text does.
  bool Downloaded(int index) const;

 signals:
  void Appended(int index);
  void Cleared();
  void MarksChanged(int first, int last);
  // Every entry whose downloaded state changed lies within [first, last].
  void DownloadedChanged(int first, int last);

 private:
  void AfterAppend(int index) override;
  void AfterClear() override;
  void AfterMarksChange(int first, int last) override { emit MarksChanged(first, last); }

  VectorEntryList entries_{this};
  // Decoded once, when the entry is added: painting and a screen reader ask
  // for it again and again.
  std::vector<QString> display_;
  DownloadedRule downloadedRule_;
  std::vector<bool> downloaded_;
};

}  // namespace kavos
