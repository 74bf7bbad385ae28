#pragma once

#include "model/record_columns.h"

struct Article;
struct Category;
struct MarkNote;
struct ReaderTheme;
struct Tag;

// Each synchronised record's column table, which its row decode, row map and pull decode run
// over, and the field groups of its merge, compared in their order. Defined beside each record.
template<typename R>
const ColumnTable<R> &columnsOf();
template<typename R>
const QList<MergeGroup<R>> &mergeGroupsOf();

template<>
const ColumnTable<Article> &columnsOf<Article>();
template<>
const QList<MergeGroup<Article>> &mergeGroupsOf<Article>();
template<>
const ColumnTable<Category> &columnsOf<Category>();
template<>
const QList<MergeGroup<Category>> &mergeGroupsOf<Category>();
template<>
const ColumnTable<MarkNote> &columnsOf<MarkNote>();
template<>
const QList<MergeGroup<MarkNote>> &mergeGroupsOf<MarkNote>();
template<>
const ColumnTable<ReaderTheme> &columnsOf<ReaderTheme>();
template<>
const QList<MergeGroup<ReaderTheme>> &mergeGroupsOf<ReaderTheme>();
template<>
const ColumnTable<Tag> &columnsOf<Tag>();
template<>
const QList<MergeGroup<Tag>> &mergeGroupsOf<Tag>();
