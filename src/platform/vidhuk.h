#pragma once
// The app store's review prompt. Windows builds open the store's review page for the product;
// Linux has no app store, so there the prompt is never available and one log line says so.

// Whether this platform can show a review prompt.
bool vidhukMozhlyvyi();
// Shows the prompt (does nothing where none is available).
void zapytatyVidhuk();
