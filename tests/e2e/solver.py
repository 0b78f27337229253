"""What a board proves: the closed cells that are certainly safe, from the open cells' counts.

Every assignment of mines to the closed cells next to an open count is tried (with pruning) that
agrees with every count and with the board's mine total; a cell without a mine in any of them
is safe. A count may be known only as a range: the game draws 3 to 8 in one colour.
"""

NODE_LIMIT = 500_000


def neighbours(cell, columns, rows):
    column, row = cell
    return [(c, r) for r in range(row - 1, row + 2) for c in range(column - 1, column + 2)
            if (c, r) != cell and 0 <= c < columns and 0 <= r < rows]


class _Search:
    def __init__(self, constraints, frontier, interior, mines):
        self.constraints = constraints  # [cells, low, high]
        self.frontier = frontier
        self.interior = interior
        self.mines = mines
        self.of_cell = {cell: [] for cell in frontier}
        for index, (cells, _, _) in enumerate(constraints):
            for cell in cells:
                self.of_cell[cell].append(index)
        self.assigned = {}
        self.seen_mine = set()
        self.seen_safe = set()
        self.interior_counts = set()
        self.nodes = 0

    def consistent(self, cell):
        for index in self.of_cell[cell]:
            cells, low, high = self.constraints[index]
            placed = sum(1 for c in cells if self.assigned.get(c) is True)
            open_cells = sum(1 for c in cells if c not in self.assigned)
            if placed > high or placed + open_cells < low:
                return False
        return True

    def run(self, at=0, placed=0):
        self.nodes += 1
        if self.nodes > NODE_LIMIT or placed > self.mines:
            return
        if at == len(self.frontier):
            rest = self.mines - placed
            if 0 <= rest <= len(self.interior):
                self.interior_counts.add(rest)
                self.seen_mine.update(c for c, mine in self.assigned.items() if mine)
                self.seen_safe.update(c for c, mine in self.assigned.items() if not mine)
            return
        cell = self.frontier[at]
        for mine in (False, True):
            self.assigned[cell] = mine
            if self.consistent(cell):
                self.run(at + 1, placed + mine)
            del self.assigned[cell]


def safe_cells(closed, counts, columns, rows, mines):
    """closed: the closed cells; counts: open cell -> (low, high) mines around it. Returns the
    closed cells that hold no mine in any layout the counts allow, or None when the search
    grew too large to finish."""
    constraints = []
    for cell, (low, high) in counts.items():
        around = [n for n in neighbours(cell, columns, rows) if n in closed]
        if around:
            constraints.append((around, low, high))
    frontier = []
    for cells, _, _ in constraints:  # neighbouring cells next to each other: early pruning
        frontier.extend(c for c in cells if c not in frontier)
    interior = [c for c in closed if c not in frontier]
    search = _Search(constraints, frontier, interior, mines)
    search.run()
    if search.nodes > NODE_LIMIT:
        return None
    safe = {c for c in frontier if c in search.seen_safe and c not in search.seen_mine}
    if search.interior_counts == {0}:
        safe.update(interior)
    return safe
