// Published games, typed in from public databases, for the tests that read
// and play them.
#pragma once

// World championship 2003 (Zwartewaterland), round 1, G. Jansen - G. Valneris,
// 1-0, as published in the PDN game collection of the PDN 3.0 reference
// (github.com/wiegerw/pdn, games/succeed/wk2003.pdn). Both sides crown at the
// end: 48. 15x4, then the new king takes 4x36 and Black crowns with 20x49.
inline constexpr const char* JansenValneris = R"([Event "WK 2003"]
[Date "2003.05.23"]
[Site "Zwartewaterland, Netherlands"]
[White "Jansen,G."]
[Black "Valneris,G."]
[Result "1-0"]
[Round "1"]
[GameType "20"]

1. 32-28 17-22 2. 28x17 11x22 3. 37-32 12-17 4. 41-37 6-11
5. 46-41 1-6 6. 34-30 7-12 7. 30-25 19-23 8. 40-34 14-19
9. 25x14 9x20 10. 34-29 23x34 11. 39x30 20-25 12. 44-39 25x34
13. 39x30 15-20 14. 31-27 22x31 15. 36x27 10-14 16. 50-44 5-10
17. 44-40 20-25 18. 30-24 19x30 19. 35x24 3-9 20. 43-39 18-23
21. 24-20 13-18 22. 40-34 17-21 23. 45-40 11-17 24. 40-35 21-26
25. 20-15 17-22 26. 41-36 22x31 27. 36x27 6-11 28. 47-41 11-17
29. 49-43 17-21 30. 41-36 8-13 31. 34-30 25x34 32. 39x30 12-17
33. 30-25 17-22 34. 35-30 22x31 35. 36x27 2-8 36. 43-39 14-19
37. 48-43 8-12 38. 33-28 23-29 39. 39-33 12-17 40. 33x24 18-22
41. 27x18 13x33 42. 38x29 10-14 43. 24x13 9x18 44. 30-24 17-22
45. 32-28 22x33 46. 29x38 21-27 47. 38-33 4-10 48. 15x4 14-20
49. 4x36 20x49 50. 25-20 49-44 51. 20-14 1-0
)";

// Dutch championship 2009, round 1, A. Baljakin - R. Boomstra, 0-1, from the
// same collection (games/succeed/nk ronde 01.pdn), its comments left out.
// White's 22. 34-29 lets Black through: 22-28 and three more sacrifices
// later 26... 14x41 wins, and White resigned.
inline constexpr const char* BaljakinBoomstra = R"([Event "nk"]
[Date "2009.04.08"]
[White "Baljakin,A."]
[Black "Boomstra,R."]
[Result "0-1"]
[GameType "20"]

1. 32-28 17-22 2. 28x17 11x22 3. 37-32 6-11 4. 31-26 22-27 5. 32x21 16x27
6. 41-37 19-23 7. 35-30 14-19 8. 40-35 12-17 9. 46-41 10-14 10. 44-40 8-12
11. 33-28 23x32 12. 37x28 20-25 13. 38-33 18-22 14. 30-24 19x30 15. 35x24 3-8
16. 36-31 27x36 17. 26-21 17x26 18. 28x6 12-17 19. 41-37 17-22 20. 43-38 7-12
21. 50-44 5-10 22. 34-29 22-28 23. 33x22 12-17 24. 22x11 2-7 25. 11x2 8-12
26. 2x19 14x41 0-1
)";
