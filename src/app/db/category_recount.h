#pragma once

class Database;

// The three recounts of category.count. They differ in which categories and articles they
// read (the columns of older versions) and in whether they write only the counts that changed.
enum class CategoryRecount {
    AtStartup,     // live categories; live, favourited, not recycled articles; changed counts only
    UpgradeStep7,  // every category; articles with a favouriteAt; every count
    UpgradeStep16, // live categories; live, favourited articles; every count
};

// The form run at every start and sign-in, directly on the session database.
void reCalcCategoriesCount();
void reCalcCategoriesCount(Database &db, CategoryRecount form);
