pragma Singleton
import QtQuick
import Brinzola

// What screen readers hear for the pictures on a control: stars, a task's mark, the homework house.
QtObject {
    function zirky(n) { return T.stars.arg(n) }
    // A task's mark: 1 none yet, 2 to 4 one to three stars.
    function ocinka(mark) { return mark < 2 ? T.notDone : zirky(mark - 1) }
    // The homework house: 0 none, 1 not done yet, 2 done.
    function domik(stan) { return stan === 1 ? T.homework : stan === 2 ? T.homeworkDone : "" }
    // One description of several parts, the empty ones left out.
    function razom(chastyny) { return chastyny.filter((c) => c !== "").join(", ") }
}
