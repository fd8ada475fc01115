#pragma once

// The columns that hold an account password (every column whose name ends in "Pwd") keep it
// sealed, which is longer than the password itself: those narrower than VARCHAR(255) are
// widened to it.
namespace Admin::L_Column_Password {

inline constexpr int kWidth = 255;

// Widens every such column of the database that is a shorter CHAR or VARCHAR, keeping its
// rows, its nullability and its default; failed statements are passed over.
void WidenPasswordColumns();

} // namespace Admin::L_Column_Password
