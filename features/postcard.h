// The postcard and flag pages as the imaging and media code see them.
#pragma once

void OpenPostcards();
void FreePostcardPictures();
// Nonzero from the start of an ozone time-line play until it is stopped or closed.
int IsTimeLineMoviePlaying();
