COMPOUND;
  ATOM 1 0 0 "C";
  ATOM 2 36 0 "C";
  ATOM 3 54 30 "O";
  BOND 1 2;
  BOND 2 3;
